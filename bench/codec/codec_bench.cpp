// Encode and decode time of our codec against libprotobuf on the same bytes, shape by shape: a
// realistic table (5000 rows of a 17-field row with a nested price, a list of rewards, an int list
// and a string list), 10k small records, one small message, 100k repeated floats, int32s and large
// int64s, and a map of strings. Prints our time over libprotobuf's for every shape at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bench/RatioReporter.h"
#include "engine/proto/Codec.h"
#include "row.pb.h"

namespace {

// Compares two codecs on equal data: plain structs describe their wire fields through ProtoFields
// for our codec, and the benchrow messages do the same job for libprotobuf. Builder functions make
// repeatable records, and AddShape encodes each with our codec, has libprotobuf confirm the bytes,
// and registers an encode and a decode benchmark per codec. Nothing is timed during registration,
// so the records and bytes have to live until the run in main. The benchmark names tie it
// together: main rebuilds them from gShapes to pair our time with libprotobuf's.
struct Price {
    std::int32_t MoneyType = 0;
    std::int32_t MoneyNum = 0;
    // Binds each member to its field number. Only numbers travel on the wire, so they have to
    // match the message in row.pb.h, while members may be renamed freely.
    static constexpr auto ProtoFields() {
        using engine::proto::Field;
        return engine::proto::Fields(Field<&Price::MoneyType>(1), Field<&Price::MoneyNum>(2));
    }
};

// Table fills this with a braced list, so the order of the members matters there as well as the
// field numbers.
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
    // In the protobuf format, field numbers from 16 up need a two-byte tag, so this member and the
    // next cover that case.
    std::int32_t Hp = 0;
    std::int32_t Damage = 0;

    // libprotobuf writes known fields by ascending number and Agree compares whole byte strings,
    // so our encoding has to come out in that order too.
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

// Built once, on the first call, and shared by the table shape and the arena benchmark. The static
// keeps the returned reference valid for the whole run.
const ItemArray& Table() {
    static const ItemArray table = [] {
        ItemArray t;
        // A xorshift generator with a fixed nonzero start gives the same table on every run. Each
        // value depends on the number of draws before it, so adding or moving a call to next
        // changes all later data.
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
            // About one row in three has an empty description, so the codecs also meet empty
            // strings.
            r.Desc = (next() % 3 == 0) ? "" : "A fine item of the shop, number " + std::to_string(i) + ".";
            r.Icon = "icon_item_" + std::to_string(next() % 400);
            r.Quality = static_cast<std::int32_t>(next() % 5);
            r.MaxLevel = 30;
            r.Coster.MoneyType = 1 + static_cast<std::int32_t>(next() % 2);
            r.Coster.MoneyNum = static_cast<std::int32_t>(next() % 100000);
            // The count, 0 to 3, is drawn once before the loop. Braced lists are evaluated left to
            // right, so the two draws inside keep a defined order.
            for (unsigned k = 0, n = next() % 4; k < n; ++k)
                r.Rewards.push_back(
                    {2, static_cast<std::int32_t>(next() % 5000), static_cast<std::int32_t>(1 + next() % 9)});
            // Gives 0 to 5 values between -500 and 2499, so negative numbers occur as well.
            for (unsigned k = 0, n = next() % 6; k < n; ++k)
                r.Attribs.push_back(static_cast<std::int32_t>(next() % 3000) - 500);
            r.Weight = static_cast<std::int32_t>(next() % 1000);
            r.IsHot = next() % 4 == 0;
            r.SortOrder = i;
            // About one row in five holds -1; the rest hold zero.
            r.LimitCount = (next() % 5 == 0) ? -1 : 0;
            if (next() % 2) r.Tags = {"shop", "daily"};
            r.Hp = static_cast<std::int32_t>(next() % 20000);
            r.Damage = static_cast<std::int32_t>(next() % 900);
            // Moving hands over the row's strings and vectors instead of copying them; r is not
            // used again.
            t.Items.push_back(std::move(r));
        }
        return t;
    }();
    return table;
}

// Small fills the members by position, so reordering them means changing that function too.
struct SmallRecord {
    std::int32_t Id = 0;
    std::int32_t Level = 0;
    std::string Name;
    bool Alive = false;
    float Speed = 0;
    static constexpr auto ProtoFields() {
        using engine::proto::Field;
        return engine::proto::Fields(Field<&SmallRecord::Id>(1), Field<&SmallRecord::Level>(2),
                                     Field<&SmallRecord::Name>(3), Field<&SmallRecord::Alive>(4),
                                     Field<&SmallRecord::Speed>(5));
    }
};

struct SmallList {
    std::vector<SmallRecord> Items;
    static constexpr auto ProtoFields() {
        return engine::proto::Fields(engine::proto::Field<&SmallList::Items>(1));
    }
};

// Serves the three numeric shapes; the element type has to correspond to that of the libprotobuf
// message it is paired with in AddShape.
template <class E>
struct List {
    std::vector<E> Values;
    static constexpr auto ProtoFields() {
        return engine::proto::Fields(engine::proto::Field<&List::Values>(1));
    }
};

struct StringMap {
    engine::proto::OrderedMap<std::string, std::string> Entries;
    static constexpr auto ProtoFields() {
        return engine::proto::Fields(engine::proto::Field<&StringMap::Entries>(1));
    }
};

// Id and level start at 1, so neither is ever zero. For i = 7 the record is 8, 8, "Unit_7", true
// (7 % 3 is 1) and 1.5, since 7 % 7 adds nothing.
SmallRecord Small(int i) {
    return {i + 1, i % 60 + 1, "Unit_" + std::to_string(i), i % 3 != 0, 1.5f + static_cast<float>(i % 7)};
}

SmallList SmallRecords() {
    SmallList list;
    for (int i = 0; i < 10000; ++i) list.Items.push_back(Small(i));
    return list;
}

List<float> Floats() {
    List<float> list;
    // Runs from -100 to 24899.75 in steps of a quarter, which a float holds exactly at this size.
    for (int i = 0; i < 100000; ++i) list.Values.push_back(static_cast<float>(i) * 0.25f - 100);
    return list;
}

List<std::int32_t> Ints() {
    List<std::int32_t> list;
    // The largest product, 99999 * 7919 = 791892081, still fits in an int. Results lie between
    // -1000 and 198999: i = 0 gives -1000, i = 1 gives 6919.
    for (int i = 0; i < 100000; ++i) list.Values.push_back((i * 7919) % 200000 - 1000);
    return list;
}

List<std::int64_t> Longs() {
    List<std::int64_t> list;
    // Every value needs 50 bits, which makes eight bytes as a varint, so this shape stresses long
    // varints.
    for (std::int64_t i = 0; i < 100000; ++i) list.Values.push_back(1'000'000'000'000'000 + i * 104729);
    return list;
}

StringMap Strings() {
    StringMap map;
    // The keys are distinct, so each call adds an entry and the map ends up with 1000.
    for (int i = 0; i < 1000; ++i)
        map.Entries.InsertOrAssign("key_" + std::to_string(i), "a value of entry " + std::to_string(i));
    return map;
}

// Both codecs must read the same record from the same bytes, or the comparison means nothing.
// libprotobuf writes map entries in its own order, so only their size is compared.
template <class Theirs>
bool Agree(const std::string& bytes, bool sameOrder) {
    Theirs check;
    if (!check.ParseFromString(bytes)) return false;
    // Writing the parsed record out again also catches bytes that parse but mean something
    // different to libprotobuf, such as a changed order or length.
    std::string again = check.SerializeAsString();
    return sameOrder ? again == bytes : again.size() == bytes.size();
}

// Names of the shapes registered so far, in order; main turns them into the ratio pairs.
std::vector<std::string> gShapes;

// Registers encode and decode of one shape for both codecs. `record` must outlive the run.
template <class Ours, class Theirs>
bool AddShape(const std::string& shape, const Ours& record, bool sameOrder = true) {
    // Function statics exist once per pair of template types, so each pair may register one shape
    // only: a second call with the same types would keep the first record's bytes. Being static,
    // they also outlive this call and need no capture in the lambdas.
    static const std::string bytes = engine::proto::Encode(record);
    if (!Agree<Theirs>(bytes, sameOrder)) {
        std::fprintf(stderr, "%s: libprotobuf does not read our bytes back identically\n", shape.c_str());
        return false;
    }
    // Filled from our bytes, so both encoders start from the same content. Agree has already
    // parsed these bytes successfully.
    static Theirs theirs;
    theirs.ParseFromString(bytes);
    // Copied by value into each benchmark, because this local is gone by the time they run.
    auto bytesProcessed = [](benchmark::State& state) {
        state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    };
    // Registration only stores the lambda. It holds a reference to the record, not a copy, which
    // is why the caller's object has to stay alive.
    benchmark::RegisterBenchmark(("Encode/" + shape + "/ours").c_str(),
                                 [&record, bytesProcessed](benchmark::State& state) {
                                     for (auto _ : state) {
                                         // A new string per iteration, here and for libprotobuf,
                                         // so both sides pay for allocating the output.
                                         std::string out = engine::proto::Encode(record);
                                         // Keeps the optimizer from dropping the work, as nothing
                                         // else reads the result.
                                         benchmark::DoNotOptimize(out.data());
                                     }
                                     bytesProcessed(state);
                                 });
    benchmark::RegisterBenchmark(("Encode/" + shape + "/libprotobuf").c_str(),
                                 [bytesProcessed](benchmark::State& state) {
                                     for (auto _ : state) {
                                         std::string out;
                                         theirs.SerializeToString(&out);
                                         benchmark::DoNotOptimize(out.data());
                                     }
                                     bytesProcessed(state);
                                 });
    benchmark::RegisterBenchmark(("Decode/" + shape + "/ours").c_str(),
                                 [bytesProcessed](benchmark::State& state) {
                                     for (auto _ : state) {
                                         // Starting from an empty record each time keeps memory of
                                         // the previous iteration from being reused; construction
                                         // and destruction are timed for both codecs.
                                         Ours back;
                                         auto result = engine::proto::Decode(bytes, back);
                                         if (!result) state.SkipWithError(result.Error.c_str());
                                         benchmark::DoNotOptimize(&back);
                                     }
                                     bytesProcessed(state);
                                 });
    benchmark::RegisterBenchmark(("Decode/" + shape + "/libprotobuf").c_str(),
                                 [bytesProcessed](benchmark::State& state) {
                                     for (auto _ : state) {
                                         Theirs back;
                                         if (!back.ParseFromString(bytes))
                                             state.SkipWithError("libprotobuf parse failed");
                                         benchmark::DoNotOptimize(&back);
                                     }
                                     bytesProcessed(state);
                                 });
    gShapes.push_back(shape);
    return true;
}

// Measures libprotobuf with its arena allocator, a stronger baseline for the table. It encodes the
// same table as the "table" shape, so the times are comparable.
void DecodeTableLibprotobufArena(benchmark::State& state) {
    static const std::string bytes = engine::proto::Encode(Table());
    for (auto _ : state) {
        // Lives for one iteration, so setting up the arena and releasing all its memory at once
        // are part of the time.
        google::protobuf::Arena arena;
        auto* t = google::protobuf::Arena::CreateMessage<benchrow::ItemArray>(&arena);
        if (!t->ParseFromString(bytes)) state.SkipWithError("libprotobuf parse failed");
        benchmark::DoNotOptimize(t->items_size());
    }
}

}  // namespace

int main(int argc, char** argv) {
    // The benchmarks keep references to these records and run only at the end of main; AddShape
    // relies on them lasting that long.
    static const SmallList small = SmallRecords();
    static const SmallRecord one = Small(7);
    static const List<float> floats = Floats();
    static const List<std::int32_t> ints = Ints();
    static const List<std::int64_t> longs = Longs();
    static const StringMap strings = Strings();
    // The chain stops at the first shape the codecs disagree on, and the program exits with 1
    // before timing anything.
    if (!AddShape<ItemArray, benchrow::ItemArray>("table", Table()) ||
        !AddShape<SmallList, benchrow::SmallList>("small_records", small) ||
        !AddShape<SmallRecord, benchrow::Small>("one_small", one) ||
        !AddShape<List<float>, benchrow::Floats>("floats", floats) ||
        !AddShape<List<std::int32_t>, benchrow::Ints>("int32s", ints) ||
        !AddShape<List<std::int64_t>, benchrow::Longs>("large_int64s", longs) ||
        !AddShape<StringMap, benchrow::StringMap>("string_map", strings, false))
        return 1;
    benchmark::RegisterBenchmark("Decode/table/libprotobuf_arena", DecodeTableLibprotobufArena);
    std::vector<std::pair<std::string, std::string>> ratios;
    // These names must equal the registered ones exactly, since PrintRatio silently skips a pair
    // it has no time for, as also happens when a filter leaves one out. Seven shapes in two
    // directions give 14 pairs.
    for (const std::string& shape : gShapes)
        for (const char* way : {"Encode/", "Decode/"})
            ratios.emplace_back(way + shape + "/ours", way + shape + "/libprotobuf");
    // Sets our table decoding against the arena variant as well, besides the plain parse already
    // listed.
    ratios.emplace_back("Decode/table/ours", "Decode/table/libprotobuf_arena");
    return tumbleroo::bench::RunWithRatios(argc, argv, ratios);
}
