/*
 * Covers the byte format of the network layer and the types built on it: tagged values, property
 * and parameter tables, packet headers, state records and the conversion to and from Variant. The
 * usual pattern is to write with WireWriter, read with WireReader, and compare. A reader does not
 * throw on bad input; it remembers the failure, which Ok or Done then reports. Many tests feed it
 * short, oversized or unknown input to pin that down.
 */
#include <gtest/gtest.h>

#include "engine/net/Protocol.h"
#include "engine/net/StateStream.h"
#include "engine/net/Wire.h"
#include "tests/engine/net/AllocationProbe.h"

using namespace engine::net;

// The samples sit at the awkward edges: a negative int, an int64 outside 32 bits, text with a
// two-byte character, and the largest int32 in an array.
TEST(NetWire, EveryValueTypeRoundTrips) {
    std::vector<Value> values = {Value(),
                                 Value(true),
                                 Value(uint8_t{200}),
                                 Value(int32_t{-123456}),
                                 Value(int64_t{-9000000000LL}),
                                 Value(1.5f),
                                 Value("héllo"),
                                 Value(Bytes{1, 2, 3}),
                                 Value(IntArray{-1, 0, 2147483647}),
                                 Value(engine::Vector3{1, -2, 3.5f})};
    WireWriter w;
    w.Values(values);
    WireReader r(w.Data());
    EXPECT_EQ(r.Values(), values);
    // Done asks for more than Ok: the read succeeded and no bytes are left over.
    EXPECT_TRUE(r.Done());
}

TEST(NetWire, TablesRoundTrip) {
    PropertyTable props{{"C0", Value(int32_t{1})}, {"name", Value("x")}};
    ParamTable params{{0, Value("acct")}, {1, Value(Bytes{9})}};
    WireWriter w;
    w.Props(props);
    w.Params(params);
    WireReader r(w.Data());
    EXPECT_EQ(r.Props(), props);
    EXPECT_EQ(r.Params(), params);
    EXPECT_TRUE(r.Done());
}

// Cuts the same two values at every length short of the whole. Wherever the cut falls, the second
// read must not hide a failure of the first.
TEST(NetWire, TruncatedInputFailsEveryPrefix) {
    WireWriter w;
    w.Val(Value("a longer string value"));
    w.Val(Value(IntArray{1, 2, 3}));
    const auto& full = w.Data();
    for (size_t n = 0; n < full.size(); ++n) {
        WireReader r(std::span<const uint8_t>(full.data(), n));
        r.Val();
        r.Val();
        EXPECT_FALSE(r.Done()) << "prefix " << n;
    }
}

TEST(NetWire, HostileCountsAreRefused) {
    // A string claiming 2^40 bytes, an array claiming a million ints in 3 bytes, an unknown tag.
    WireWriter a;
    a.U8(static_cast<uint8_t>(ValueType::String));
    a.VarU(uint64_t{1} << 40);
    WireReader ra(a.Data());
    ra.Val();
    EXPECT_FALSE(ra.Ok());

    WireWriter b;
    b.U8(static_cast<uint8_t>(ValueType::IntArray));
    b.VarU(1000000);
    b.U8(0);
    WireReader rb(b.Data());
    rb.Val();
    EXPECT_FALSE(rb.Ok());

    std::vector<uint8_t> c = {77};
    WireReader rc(c);
    rc.Val();
    EXPECT_FALSE(rc.Ok());

    // An int that does not fit 32 bits.
    WireWriter d;
    d.U8(static_cast<uint8_t>(ValueType::Int));
    d.VarI(int64_t{1} << 40);
    WireReader rd(d.Data());
    rd.Val();
    EXPECT_FALSE(rd.Ok());

    // Eleven continuation bytes.
    std::vector<uint8_t> e(11, 0xff);
    // Seven bits per byte means that ten bytes are enough for 64 bits, so an eleventh can belong
    // to no valid number.
    WireReader re(e);
    re.VarU();
    EXPECT_FALSE(re.Ok());
}

TEST(NetWire, CountsAboveTheBytesLeftReserveNothing) {
    // A few bytes claiming a quarter of a million ints, or four thousand values.
    WireWriter ints;
    ints.U8(static_cast<uint8_t>(ValueType::IntArray));
    // The claimed counts are the reader's own limits, so what gives them away is how few bytes
    // follow.
    ints.VarU(WireReader::kMaxArray);
    ints.VarI(1);
    WireWriter values;
    values.VarU(WireReader::kMaxEntries);
    values.U8(0);
    // The probe lives only around the read, so building the reader and reporting a failed check
    // are not measured.
    const auto largestAsked = [](const std::vector<uint8_t>& bytes, auto read) {
        WireReader r(bytes);
        size_t largest = 0;
        {
            tumbleroo::test::AllocationProbe probe;
            read(r);
            largest = probe.Largest();
        }
        EXPECT_FALSE(r.Ok());
        return largest;
    };
    // A quarter of a million ints would take about a megabyte; staying under 256 bytes shows that
    // the claimed count was never used to reserve memory.
    EXPECT_LT(largestAsked(ints.Data(), [](WireReader& r) { r.Val(); }), 256u);
    EXPECT_LT(largestAsked(values.Data(), [](WireReader& r) { r.Values(); }), 256u);
}

TEST(NetWire, RoomOptionsOfAnUnknownLobbyTypeFailTheirRead) {
    WireWriter w;
    RoomOptions o;
    // Writing does not check the lobby type, so the value gets as far as the reader, which has to
    // refuse it.
    o.lobbyType = static_cast<LobbyType>(1);
    Write(w, o);
    WireReader r(w.Data());
    RoomOptions read;
    Read(r, read);
    EXPECT_FALSE(r.Ok());
}

TEST(NetWire, HeaderNamesOnlyKnownMessages) {
    WireWriter w = BeginPacket(Msg::Rpc, 0xdeadbeef);
    WireReader r(w.Data());
    PacketHeader h;
    ASSERT_TRUE(ReadHeader(r, h));
    EXPECT_EQ(h.type, Msg::Rpc);
    EXPECT_EQ(h.cookie, 0xdeadbeefu);
    // Long enough for a whole header, a type byte and a four-byte cookie, so it is the type 200
    // that is refused and not the length.
    std::vector<uint8_t> bad = {200, 0, 0, 0, 0};
    WireReader rb(bad);
    EXPECT_FALSE(ReadHeader(rb, h));
}

TEST(NetWire, ReservedOperationCodes) {
    for (int c : {217, 219, 220, 222, 225, 226, 227, 228, 229, 230, 231, 251, 252, 253, 254})
        EXPECT_TRUE(IsReservedOperationCode(static_cast<uint8_t>(c))) << c;
    // 218 and 221 lie within the reserved range but stay open, as they are passed on to the game
    // server.
    for (int c : {1, 22, 23, 25, 218, 221, 223, 224, 232, 250, 255})
        EXPECT_FALSE(IsReservedOperationCode(static_cast<uint8_t>(c))) << c;
}

// Stamps are 32-bit and wrap round: 5 - 0xfffffff0 is 21 in unsigned arithmetic, so 5 is 21 steps
// later although it is the smaller number.
TEST(NetWire, StampsCompareAcrossTheWrap) {
    EXPECT_TRUE(StampAfter(5u, 0xfffffff0u));
    EXPECT_FALSE(StampAfter(0xfffffff0u, 5u));
    EXPECT_TRUE(StampAfter(100u, 99u));
}

// Items carry no names, so Receive has to be called in the order of Send and with the same types.
TEST(NetStateStream, ReadsTheSameSequence) {
    StateStream out;
    out.Send(Value(engine::Vector3{1, 2, 3}));
    out.Send(Value(int32_t{42}));
    out.Send(Value(IntArray{7, 8}));
    Bytes rec = out.Encode();
    StateStream in(rec);
    ASSERT_TRUE(in.IsReading());
    engine::Vector3 v;
    int32_t hp = 0;
    IntArray buffs;
    EXPECT_TRUE(in.Receive(v));
    EXPECT_TRUE(in.Receive(hp));
    EXPECT_TRUE(in.Receive(buffs));
    EXPECT_EQ(v, (engine::Vector3{1, 2, 3}));
    EXPECT_EQ(hp, 42);
    EXPECT_EQ(buffs, (IntArray{7, 8}));
    EXPECT_FALSE(in.Failed());
}

// One mismatch ends the record: the third item is an int and would fit, but it is refused too. A
// failed Receive leaves its target as it was, which is why b and c keep -1.
TEST(NetStateStream, WrongTypeFailsAtThatItemAndAfter) {
    StateStream out;
    out.Send(Value(int32_t{1}));
    out.Send(Value(2.0f));
    out.Send(Value(int32_t{3}));
    Bytes rec = out.Encode();
    StateStream in(rec);
    int32_t a = 0, b = -1, c = -1;
    EXPECT_TRUE(in.Receive(a));
    EXPECT_FALSE(in.Receive(b));  // a float, read as int
    EXPECT_FALSE(in.Receive(c));  // the record stops there
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, -1);
    EXPECT_EQ(c, -1);
    EXPECT_TRUE(in.Failed());
}

TEST(NetStateStream, MalformedRecordReadsAsFailed) {
    StateStream out;
    out.Send(Value(int32_t{42}));
    Bytes trailing = out.Encode();
    trailing.push_back(0);
    // The second record is valid but for one extra byte. Its 42 is still not handed out, so the
    // record is judged as a whole before the first item is given.
    for (const Bytes& junk : {Bytes{5, 3}, trailing}) {
        StateStream in(junk);
        int32_t x = 0;
        EXPECT_FALSE(in.Receive(x));
        EXPECT_EQ(x, 0);
        EXPECT_TRUE(in.Failed());
    }
}

#include "engine/net/ValueConvert.h"

TEST(NetValueConvert, VariantsToWireAndBack) {
    using engine::Variant;
    EXPECT_EQ(*ToValue(Variant(5)), Value(int32_t{5}));
    EXPECT_EQ(*ToValue(Variant(int64_t{1} << 40)), Value(int64_t{1} << 40));
    EXPECT_EQ(*ToValue(Variant(1.5)), Value(1.5f));
    EXPECT_EQ(*ToValue(Variant(engine::Vector3{1, 2, 3})), Value(engine::Vector3{1, 2, 3}));
    EXPECT_EQ(*ToValue(Variant(Variant::Array{Variant(1), Variant(2)})), Value(IntArray{1, 2}));
    EXPECT_FALSE(ToValue(Variant(Variant::Array{Variant("x")})).has_value());
    EXPECT_FALSE(ToValue(Variant(engine::ObjectId{3})).has_value());
    // The way back is not an exact mirror: bytes and ints all widen to int64, so the original
    // width is lost.
    EXPECT_EQ(ToVariant(Value(uint8_t{2})), Variant(int64_t{2}));
    EXPECT_EQ(ToVariant(Value(IntArray{4})), Variant(Variant::Array{Variant(int64_t{4})}));
    EXPECT_EQ(ToVariant(Value(Bytes{1})), Variant(Variant::Bytes{1}));
}
