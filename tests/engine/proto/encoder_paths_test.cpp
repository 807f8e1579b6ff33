// [Proto] the encoder's fast paths (blocks of eight floats, word-wide varints, short copies,
// lengths written after short records) give the bytes of a plain field-by-field writer.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/proto/Codec.h"
#include "tests/engine/proto/TestRecords.h"

namespace {

using engine::proto::Decode;
using engine::proto::Encode;
using prototest::Lists;

// The plain writer the fast paths must agree with.
std::string Varint(std::uint64_t v) {
    std::string out;
    // Seven bits go out per byte, lowest first, and the top bit says more follow. 300 gives 0xAC
    // then 0x02: the cast keeps the low byte of 0x1AC, and 300 >> 7 is 2.
    while (v >= 0x80) {
        out += static_cast<char>(v | 0x80);
        v >>= 7;
    }
    // Zero skips the loop and still gives one 0x00 byte, which list elements need.
    out += static_cast<char>(v);
    return out;
}
// The shift binds tighter than the or, so field 4 with wire type 0 gives 4 << 3 | 0 = 0x20. From
// field 16 on the tag takes two bytes.
std::string Tag(std::uint32_t number, std::uint32_t wire) {
    return Varint(number << 3 | wire);
}
// Writes zero like any other value; leaving out a zero field is up to the caller, because list
// elements must keep theirs.
std::string Int(std::uint32_t number, std::uint64_t v) {
    return Tag(number, 0) + Varint(v);
}
std::string Len(std::uint32_t number, const std::string& body) {
    return Tag(number, 2) + Varint(body.size()) + body;
}
// Four-byte values take wire type 5 and eight-byte ones type 1. The bytes are copied as they lie
// in memory, so they match the wire's little-endian order on a little-endian host.
template <class T>
std::string Fixed(std::uint32_t number, T v) {
    std::string out = Tag(number, sizeof(T) == 4 ? 5 : 1);
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
    return out;
}

// Every scalar width: short enough for a length written after the body.
struct Cost {
    std::int32_t Money = 0;
    std::int64_t Total = 0;
    bool Paid = false;
    float Rate = 0;
    double Share = 0;
    std::uint32_t Count = 0;
    // At their widest the fields take 11 + 11 + 2 + 5 + 9 + 6 = 44 bytes, so the length of a Cost
    // fits in one byte.
    static constexpr auto ProtoFields() {
        using engine::proto::Field;
        return engine::proto::Fields(Field<&Cost::Money>(1), Field<&Cost::Total>(2), Field<&Cost::Paid>(3),
                                     Field<&Cost::Rate>(4), Field<&Cost::Share>(5), Field<&Cost::Count>(6));
    }
};

// Bounded too, but able to pass 127 bytes: its length must come from the size pass.
struct AllLong {
    std::int64_t A = 0, B = 0, C = 0, D = 0, E = 0, F = 0, G = 0, H = 0, I = 0, J = 0, K = 0, L = 0;
    // Numbers up to 12 keep each tag to one byte, so a negative value costs 1 + 10 bytes and
    // twelve of them 132, a length that needs two bytes itself.
    static constexpr auto ProtoFields() {
        using engine::proto::Field;
        return engine::proto::Fields(Field<&AllLong::A>(1), Field<&AllLong::B>(2), Field<&AllLong::C>(3),
                                     Field<&AllLong::D>(4), Field<&AllLong::E>(5), Field<&AllLong::F>(6),
                                     Field<&AllLong::G>(7), Field<&AllLong::H>(8), Field<&AllLong::I>(9),
                                     Field<&AllLong::J>(10), Field<&AllLong::K>(11), Field<&AllLong::L>(12));
    }
};

// Puts a string of free length, a short record, a list of short records and a long record side by
// side, so both ways of writing lengths meet within one message.
struct Row {
    std::string Name;
    Cost Main;
    std::vector<Cost> Extra;
    AllLong Big;
    static constexpr auto ProtoFields() {
        using engine::proto::Field;
        return engine::proto::Fields(Field<&Row::Name>(1), Field<&Row::Main>(2), Field<&Row::Extra>(3),
                                     Field<&Row::Big>(4));
    }
};

struct Sheet {
    std::vector<Row> Rows;
    static constexpr auto ProtoFields() {
        return engine::proto::Fields(engine::proto::Field<&Sheet::Rows>(1));
    }
};

std::string Plain(const Cost& c) {
    std::string out;
    // An int32 is widened with its sign first: -1 becomes 64 one bits and takes ten bytes. Casting
    // straight from 32 unsigned bits would give five.
    if (c.Money) out += Int(1, static_cast<std::uint64_t>(static_cast<std::int64_t>(c.Money)));
    if (c.Total) out += Int(2, static_cast<std::uint64_t>(c.Total));
    if (c.Paid) out += Int(3, 1);
    // Comparing with 0 also leaves out -0.0, which the Share of row 0 in the interleaving test is.
    if (c.Rate != 0) out += Fixed(4, c.Rate);
    if (c.Share != 0) out += Fixed(5, c.Share);
    if (c.Count) out += Int(6, c.Count);
    return out;
}

std::string Plain(const AllLong& a) {
    std::string out;
    const std::int64_t values[] = {a.A, a.B, a.C, a.D, a.E, a.F, a.G, a.H, a.I, a.J, a.K, a.L};
    // Element i is field i + 1, so the array above must list the members in field order.
    for (std::uint32_t i = 0; i < 12; ++i)
        if (values[i]) out += Int(i + 1, static_cast<std::uint64_t>(values[i]));
    return out;
}

TEST(ProtoEncoderPaths, VarintsOfEveryLength) {
    std::vector<std::uint64_t> values{0, 1};
    // Takes both sides of each length step: 127 (one byte) and 128 (two), up to 2^63 - 1 (nine)
    // and 2^63 (ten).
    for (int bits = 7; bits < 64; bits += 7) {
        values.push_back((std::uint64_t{1} << bits) - 1);
        values.push_back(std::uint64_t{1} << bits);
    }
    values.push_back(std::uint64_t{1} << 63);
    values.push_back(std::numeric_limits<std::uint64_t>::max());
    for (std::uint64_t v : values) {
        prototest::Scalars s;
        s.U64 = v;
        // A single zero field is left out, so 0 must encode to nothing; the list below writes its
        // zero.
        EXPECT_EQ(Encode(s), v ? Int(4, v) : "") << v;
    }
    Lists l;
    std::string expected;
    for (std::uint64_t v : values) {
        l.Longs.push_back(static_cast<std::int64_t>(v));
        expected += Int(5, v);
    }
    EXPECT_EQ(Encode(l), expected);
    Lists back;
    ASSERT_TRUE(Decode(Encode(l), back));
    EXPECT_EQ(back.Longs, l.Longs);
    // A long list of one-byte int64s: the room made for ten-byte ones is given back.
    Lists small;
    expected.clear();
    for (std::int64_t i = 0; i < 1000; ++i) {
        small.Longs.push_back(i % 100);
        expected += Int(5, static_cast<std::uint64_t>(i % 100));
    }
    std::string bytes = Encode(small);
    EXPECT_EQ(bytes, expected);
    // Each element takes two bytes, 2000 in all, while room for ten-byte values would be 11000.
    // The capacity must end below 4000.
    EXPECT_LT(bytes.capacity(), 2 * bytes.size());
}

TEST(ProtoEncoderPaths, Int32ListsOfEveryLength) {
    Lists l;
    std::string expected;
    // The positive values sit at the edges of one to five bytes; the two negative ones take ten.
    for (std::int32_t v :
         {0, 1, 127, 128, 16383, 16384, 2097151, 2097152, 268435455, 268435456,
          std::numeric_limits<std::int32_t>::max(), -1, std::numeric_limits<std::int32_t>::min()}) {
        l.Ints.push_back(v);
        expected += Int(1, static_cast<std::uint64_t>(static_cast<std::int64_t>(v)));
    }
    EXPECT_EQ(Encode(l), expected);
}

TEST(ProtoEncoderPaths, FloatListsAroundBlocksOfEight) {
    // 7 fills no block, 8 fills one exactly, 9 leaves one float over, and 31 makes three blocks
    // and seven left over.
    for (std::size_t n : {0u, 1u, 7u, 8u, 9u, 15u, 16u, 17u, 31u}) {
        Lists l;
        std::string expected;
        for (std::size_t i = 0; i < n; ++i) {
            l.Floats.push_back(static_cast<float>(i) * -1.25f + 0.5f);
            expected += Fixed(3, l.Floats.back());
        }
        EXPECT_EQ(Encode(l), expected) << n;
        Lists back;
        ASSERT_TRUE(Decode(Encode(l), back));
        EXPECT_EQ(back.Floats, l.Floats);
    }
}

TEST(ProtoEncoderPaths, StringsOfEveryShortLength) {
    Lists l;
    std::string expected;
    // Length 0 counts too: an empty list element is still written, as a tag and a zero length.
    for (std::size_t n = 0; n <= 40; ++n) {
        std::string s;
        // Stepping by 7 modulo 26 repeats a letter only after 26 places, so a chunk copied to the
        // wrong offset shows up.
        for (std::size_t i = 0; i < n; ++i) s += static_cast<char>('a' + (i * 7 + n) % 26);
        l.Strings.push_back(s);
        expected += Len(2, s);
    }
    EXPECT_EQ(Encode(l), expected);
    // Appending keeps what the string held.
    std::string out = "head";
    engine::proto::EncodeTo(l, out);
    EXPECT_EQ(out, "head" + expected);
}

TEST(ProtoEncoderPaths, ShortRecordsAndCachedLengthsInterleave) {
    Sheet sheet;
    for (int i = 0; i < 40; ++i) {  // more nested messages than the cache keeps inline
        Row r;
        // Names run from 0 to 195 bytes, so their lengths pass from one byte to two at i = 26 (130
        // bytes).
        r.Name = std::string(static_cast<std::size_t>(i * 5), 'r');
        r.Main.Money = i % 2 ? -1 - i : i;
        r.Main.Total = i % 3 ? std::numeric_limits<std::int64_t>::min() + i : 0;
        r.Main.Paid = i % 2 == 0;
        r.Main.Rate = static_cast<float>(i);
        r.Main.Share = -static_cast<double>(i);
        r.Main.Count = std::numeric_limits<std::uint32_t>::max() - static_cast<std::uint32_t>(i);
        // With k = 0 the record holds just Paid and is two bytes long.
        for (int k = 0; k < i % 4; ++k) r.Extra.push_back(Cost{-k, k, true, 0, 0, 0});
        if (i % 2) r.Big = {-1, -2, -3, -4, -5, -6, -7, -8, -9, -10, -11, -12};  // 132 bytes
        sheet.Rows.push_back(r);
    }
    std::string expected;
    for (const Row& r : sheet.Rows) {
        std::string body;
        if (!r.Name.empty()) body += Len(1, r.Name);
        // Main and Big are written even when their body is empty, as a tag and a zero length; an
        // empty Name is dropped.
        body += Len(2, Plain(r.Main));
        for (const Cost& c : r.Extra) body += Len(3, Plain(c));
        body += Len(4, Plain(r.Big));
        expected += Len(1, body);
    }
    EXPECT_EQ(Encode(sheet), expected);
    Sheet back;
    ASSERT_TRUE(Decode(Encode(sheet), back));
    ASSERT_EQ(back.Rows.size(), sheet.Rows.size());
    EXPECT_EQ(back.Rows[39].Main.Total, sheet.Rows[39].Main.Total);
    EXPECT_EQ(back.Rows[39].Big.L, -12);
}

}  // namespace
