// Decode and encode throughput of a realistic table (5000 rows of a 17-field row with a nested price,
// a list of rewards, an int list and a string list) against libprotobuf on the same bytes. Prints the
// ratios at the end; the target is our decode at least as fast as libprotobuf's.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/proto/Codec.h"
#include "row.pb.h"

namespace {

struct Price {
    std::int32_t MoneyType = 0;
    std::int32_t MoneyNum = 0;
    static constexpr auto ProtoFields() {
        using engine::proto::Field;
        return engine::proto::Fields(Field<&Price::MoneyType>(1), Field<&Price::MoneyNum>(2));
    }
};

struct Reward {
    std::int32_t MainType = 0;
    std::int32_t SubType = 0;
    std::int32_t Number = 0;
    static constexpr auto ProtoFields() {
        using engine::proto::Field;
        return engine::proto::Fields(Field<&Reward::MainType>(1), Field<&Reward::SubType>(2),
                                     Field<&Reward::Number>(3));
    }
};

struct TableRow {
    std::int32_t ID = 0;
    std::int32_t Level = 0;
    std::string Name;
    std::string Desc;
    std::string Icon;
    std::int32_t Quality = 0;
    std::int32_t MaxLevel = 0;
    Price Coster;
    std::vector<Reward> Rewards;
    std::vector<std::int32_t> Attribs;
    std::int32_t Weight = 0;
    bool IsHot = false;
    std::int32_t SortOrder = 0;
    std::int32_t LimitCount = 0;
    std::vector<std::string> Tags;
    std::int32_t Hp = 0;
    std::int32_t Damage = 0;

    static constexpr auto ProtoFields() {
        using engine::proto::Field;
        return engine::proto::Fields(
            Field<&TableRow::ID>(1), Field<&TableRow::Level>(2), Field<&TableRow::Name>(3),
            Field<&TableRow::Desc>(4), Field<&TableRow::Icon>(5), Field<&TableRow::Quality>(6),
            Field<&TableRow::MaxLevel>(7), Field<&TableRow::Coster>(8), Field<&TableRow::Rewards>(9),
            Field<&TableRow::Attribs>(10), Field<&TableRow::Weight>(11), Field<&TableRow::IsHot>(12),
            Field<&TableRow::SortOrder>(13), Field<&TableRow::LimitCount>(14), Field<&TableRow::Tags>(15),
            Field<&TableRow::Hp>(16), Field<&TableRow::Damage>(17));
    }
};

struct ItemArray {
    std::vector<TableRow> Items;
    static constexpr auto ProtoFields() {
        return engine::proto::Fields(engine::proto::Field<&ItemArray::Items>(1));
    }
};

const ItemArray& Table() {
    static const ItemArray table = [] {
        ItemArray t;
        unsigned x = 2463534242u;
        auto next = [&] {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            return x;
        };
        for (int i = 0; i < 5000; ++i) {
            TableRow r;
            r.ID = 100000 + i;
            r.Level = static_cast<std::int32_t>(next() % 60);
            r.Name = "Item_" + std::to_string(i);
            r.Desc = (next() % 3 == 0) ? "" : "A fine item of the shop, number " + std::to_string(i) + ".";
            r.Icon = "icon_item_" + std::to_string(next() % 400);
            r.Quality = static_cast<std::int32_t>(next() % 5);
            r.MaxLevel = 30;
            r.Coster.MoneyType = 1 + static_cast<std::int32_t>(next() % 2);
            r.Coster.MoneyNum = static_cast<std::int32_t>(next() % 100000);
            for (unsigned k = 0, n = next() % 4; k < n; ++k)
                r.Rewards.push_back(
                    {2, static_cast<std::int32_t>(next() % 5000), static_cast<std::int32_t>(1 + next() % 9)});
            for (unsigned k = 0, n = next() % 6; k < n; ++k)
                r.Attribs.push_back(static_cast<std::int32_t>(next() % 3000) - 500);
            r.Weight = static_cast<std::int32_t>(next() % 1000);
            r.IsHot = next() % 4 == 0;
            r.SortOrder = i;
            r.LimitCount = (next() % 5 == 0) ? -1 : 0;
            if (next() % 2) r.Tags = {"shop", "daily"};
            r.Hp = static_cast<std::int32_t>(next() % 20000);
            r.Damage = static_cast<std::int32_t>(next() % 900);
            t.Items.push_back(std::move(r));
        }
        return t;
    }();
    return table;
}

const std::string& Bytes() {
    static const std::string bytes = engine::proto::Encode(Table());
    return bytes;
}

void BM_DecodeOurs(benchmark::State& state) {
    const std::string& bytes = Bytes();
    for (auto _ : state) {
        ItemArray t;
        auto r = engine::proto::Decode(bytes, t);
        if (!r) state.SkipWithError(r.Error.c_str());
        benchmark::DoNotOptimize(t.Items.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DecodeOurs);

void BM_DecodeLibprotobuf(benchmark::State& state) {
    const std::string& bytes = Bytes();
    for (auto _ : state) {
        benchrow::ItemArray t;
        if (!t.ParseFromString(bytes)) state.SkipWithError("libprotobuf parse failed");
        benchmark::DoNotOptimize(t.items_size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DecodeLibprotobuf);

void BM_DecodeLibprotobufArena(benchmark::State& state) {
    const std::string& bytes = Bytes();
    for (auto _ : state) {
        google::protobuf::Arena arena;
        auto* t = google::protobuf::Arena::CreateMessage<benchrow::ItemArray>(&arena);
        if (!t->ParseFromString(bytes)) state.SkipWithError("libprotobuf parse failed");
        benchmark::DoNotOptimize(t->items_size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DecodeLibprotobufArena);

void BM_EncodeOurs(benchmark::State& state) {
    const ItemArray& t = Table();
    std::size_t size = 0;
    for (auto _ : state) {
        std::string out = engine::proto::Encode(t);
        size = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_EncodeOurs);

void BM_EncodeLibprotobuf(benchmark::State& state) {
    benchrow::ItemArray t;
    t.ParseFromString(Bytes());
    std::size_t size = 0;
    for (auto _ : state) {
        std::string out;
        t.SerializeToString(&out);
        size = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_EncodeLibprotobuf);

// Keeps the time per iteration of every run so main can print the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> Seconds;
    void ReportRuns(const std::vector<Run>& runs) override {
        // With --benchmark_repetitions the median (reported after the single runs) is kept.
        for (const auto& run : runs)
            if (run.aggregate_name.empty() || run.aggregate_name == "median")
                Seconds[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    // Both decoders must read the same table from the same bytes, or the comparison means nothing.
    benchrow::ItemArray check;
    if (!check.ParseFromString(Bytes()) || check.items_size() != static_cast<int>(Table().Items.size()) ||
        check.SerializeAsString() != Bytes()) {
        std::fprintf(stderr, "libprotobuf does not read our table bytes back identically\n");
        return 1;
    }
    std::printf("table: %zu rows, %zu bytes\n", Table().Items.size(), Bytes().size());
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ratio = [&](const char* a, const char* b) {
        if (reporter.Seconds.count(a) && reporter.Seconds.count(b) && reporter.Seconds[a] > 0)
            std::printf("%-26s / %-28s = %.2fx (above 1: ours faster)\n", b, a,
                        reporter.Seconds[b] / reporter.Seconds[a]);
    };
    ratio("BM_DecodeOurs", "BM_DecodeLibprotobuf");
    ratio("BM_DecodeOurs", "BM_DecodeLibprotobufArena");
    ratio("BM_EncodeOurs", "BM_EncodeLibprotobuf");
    benchmark::Shutdown();
    return 0;
}
