// The wire rules as the game's records meet them: the walk order of a decoded table, absent fields,
// zeros left out, bytes from a peer that do not fit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/proto/Codec.h"
#include "src/records/Records.h"

namespace {

using namespace game;
using engine::proto::Decode;
using engine::proto::Encode;

// Writes the low seven bits first and sets the high bit on every byte but the last: 300 becomes
// 0xAC 0x02. The loop tests at its end so that zero still yields one byte, 0x00, instead of an
// empty string.
std::string Varint(std::uint64_t v) {
    std::string out;
    do {
        unsigned char b = v & 0x7f;
        v >>= 7;
        if (v) b |= 0x80;
        out += static_cast<char>(b);
    } while (v);
    return out;
}

// The tag is the field number shifted left by three with wire type 0 in the low bits, so field 1
// starts with 0x08. A zero value is written out here, so expected bytes for a zero member must
// leave the call out.
std::string VarintField(std::uint32_t number, std::uint64_t v) {
    return Varint(number << 3) + Varint(v);
}

// Wire type 2 carries strings, nested messages and table entries alike: "roo" in field 1 is 0x0A
// 0x03 and then the three letters.
std::string LenField(std::uint32_t number, const std::string& body) {
    return Varint((number << 3) | 2) + Varint(body.size()) + body;
}

// One bag entry {1 key, 2 item}, the item carrying its ID and BaseID.
std::string BagEntry(std::int32_t key, std::int32_t id, std::int32_t baseID) {
    // The casts stop at 32 bits, so a negative id would take five bytes here, not the ten that the
    // encoder writes for a negative int. The tests pass positive ids.
    std::string item =
        VarintField(1, static_cast<std::uint32_t>(id)) + VarintField(2, static_cast<std::uint32_t>(baseID));
    return LenField(1, VarintField(1, static_cast<std::uint32_t>(key)) + LenField(2, item));
}

// Collects the keys in the table's own walk order, unsorted, because that order is what the bag
// test compares.
std::vector<std::int32_t> Keys(const Package& bag) {
    std::vector<std::int32_t> keys;
    for (const auto& [key, item] : bag.Items) keys.push_back(key);
    return keys;
}

// The keys arrive as 5, 3, 9, 5. The last entry changes the BaseID of item 5 from 100 to 555 but
// leaves it in first place. The bag's own Key sits between two entries to show that a table's
// entries need not be adjacent.
TEST(NetRecordsWire, BagWalksInByteOrderAndARepeatedKeyReplacesInPlace) {
    std::string bytes = BagEntry(5, 5, 100) + BagEntry(3, 3, 300) + VarintField(2, 5) + BagEntry(9, 9, 900) +
                        BagEntry(5, 5, 555);
    Package bag;
    ASSERT_TRUE(Decode(bytes, bag));
    EXPECT_EQ(Keys(bag), (std::vector<std::int32_t>{5, 3, 9}));
    ASSERT_NE(bag.Items.Find(5), nullptr);
    EXPECT_EQ((*bag.Items.Find(5))->BaseID, 555);
    EXPECT_EQ(bag.Key, 5);
    // Re-encoding keeps that order: the peer walks the same bag.
    Package again;
    ASSERT_TRUE(Decode(Encode(bag), again));
    EXPECT_EQ(Keys(again), (std::vector<std::int32_t>{5, 3, 9}));
}

TEST(NetRecordsWire, TableEntriesLeaveOutAZeroKeyAndAZeroValue) {
    RequestBattleFinishedCmd r;
    r.Drops.InsertOrAssign(0, 4);
    r.Drops.InsertOrAssign(2, 0);
    // Each entry is still written, only without its zero half: 0x72 0x02 0x10 0x04 for {0, 4} and
    // 0x72 0x02 0x08 0x02 for {2, 0}. Decoding has to supply the missing zero, or the two lookups
    // below would not find their values.
    std::string expected = LenField(14, VarintField(2, 4)) + LenField(14, VarintField(1, 2));
    EXPECT_EQ(Encode(r), expected);
    RequestBattleFinishedCmd back;
    ASSERT_TRUE(Decode(expected, back));
    ASSERT_EQ(back.Drops.size(), 2u);
    EXPECT_EQ(*back.Drops.Find(0), 4);
    EXPECT_EQ(*back.Drops.Find(2), 0);
}

TEST(NetRecordsWire, AbsentFieldsKeepTheConstructorsRecords) {
    PlayerData p;
    // Only Account is on the wire, so the nested records checked below can come only from the
    // constructor. Code that reads a decoded player relies on them being non-null.
    ASSERT_TRUE(Decode(LenField(1, "roo"), p));
    EXPECT_EQ(p.Account, "roo");
    ASSERT_NE(p.Attrib, nullptr);
    ASSERT_NE(p.Packages, nullptr);
    ASSERT_NE(p.Packages->BackPack, nullptr);
    EXPECT_TRUE(p.Packages->BackPack->Items.empty());
    EXPECT_EQ(p.Packages->BackPack->Key, 0);
    ASSERT_NE(p.PveRecords, nullptr);
    EXPECT_TRUE(p.PveRecords->List.empty());

    Item item;
    ASSERT_TRUE(Decode(VarintField(2, 40001), item));
    ASSERT_NE(item.Attrib, nullptr);
    EXPECT_EQ(item.Attrib->Equiped, 0);

    RequestRanksDataCmd ranks(RankType::Mvp);
    EXPECT_EQ(Encode(ranks), VarintField(1, 2));
    RequestRanksDataCmd none;
    ASSERT_TRUE(Decode("", none));
    EXPECT_EQ(static_cast<std::int32_t>(none.RankType), 0);  // RankType has no 0: absent reads as 0
}

TEST(NetRecordsWire, ZeroAndEmptyMembersWriteNothing) {
    struct EmptyCase {
        const char* Name;
        std::string Bytes;
    };
    const std::vector<EmptyCase> cases = {
        {"activity reward", Encode(RequestPickupTaskRewardCmd(0))},
        {"loot box", Encode(RequestBuyLootBoxCmd{})},
        {"red point", Encode(RequestRedPointCmd{})},
        {"task list", Encode(RequestTaskListDataCmd{})},
        {"login data", Encode(RequestLoginDataCmd{})},
        {"cumulative data", Encode(RequestLoginCumulativeDataCmd{})},
        {"unequip item 0", Encode(RequestItemEquipedCmd(0, false))},
        {"team none", Encode(RankTeamData(ETeam::None, 0))},
        {"dare without objectives", Encode(RequestDareFinishedCmd{})},
        {"ranks reply without own row", Encode(ReturnRanksData{})},
    };
    // The name is printed on failure, since the bytes alone would not tell which record wrote
    // something.
    for (const auto& c : cases) EXPECT_EQ(c.Bytes, "") << c.Name;

    RequestDareFinishedCmd dare;
    dare.LevelID = 3001;
    EXPECT_EQ(Encode(dare), VarintField(1, 3001)) << "no objectives met: no field 13";

    // TS_Underway is the zero state, so it leaves no bytes between ID 7 and the 3 in field 3.
    TaskData underway(7, TaskState::TS_Underway, 3);
    EXPECT_EQ(Encode(underway), VarintField(1, 7) + VarintField(3, 3));
    TaskData back(1, TaskState::TS_Received, 1);
    // The bytes of underway carry no state, so the state read at the end has to come from a
    // default-built record. This assignment clears TS_Received before the decode.
    back = TaskData{};
    ASSERT_TRUE(Decode(Encode(underway), back));
    EXPECT_EQ(back.State, TaskState::TS_Underway);
}

TEST(NetRecordsWire, OnlyEquipedOneIsEquipped) {
    // The values 2 and -1 are there to fail a plain non-zero test: exactly 1 counts as equipped.
    const std::vector<std::pair<std::int32_t, bool>> cases = {{0, false}, {1, true}, {2, false}, {-1, false}};
    for (auto [equiped, expected] : cases) {
        ItemAttrib a;
        a.Equiped = equiped;
        EXPECT_EQ(a.PlayerEquiped(), expected) << equiped;
    }
}

TEST(NetRecordsWire, ANegativeIntIsTheTenByteVarint) {
    UserAttrib a;
    a.Gold = -1;
    EXPECT_EQ(Encode(a), VarintField(8, 0xFFFFFFFFFFFFFFFFull));
    // The value is sign-extended to 64 bits, and at seven bits a byte that takes ten bytes; the
    // one-byte tag of field 8 makes eleven.
    EXPECT_EQ(Encode(a).size(), 11u);
    UserAttrib back;
    ASSERT_TRUE(Decode(Encode(a), back));
    EXPECT_EQ(back.Gold, -1);
}

TEST(NetRecordsWire, UnknownFieldsAreSkippedAndBrokenBytesFailOneDecode) {
    UserAttrib a;
    // One unknown field is a varint and the other has a length, so skipping must follow the wire
    // type. Reading 12 from field 9 after them shows that the decoder stopped at the right byte
    // each time.
    ASSERT_TRUE(Decode(VarintField(42, 7) + LenField(43, "xyz") + VarintField(9, 12), a));
    EXPECT_EQ(a.Gem, 12);

    const std::vector<std::string> broken = {
        std::string("\x1a\x05", 2) + "ab",   // PlayerData.Attrib: length past the end
        std::string("\x10\xff\xff", 3),      // UserID: truncated varint
        std::string("\x22\x02\x0a\x05", 4),  // Packages.BackPack: nested length past its message
        std::string("\x08\x01", 2),          // Account as a varint: wire type mismatch
    };
    for (const auto& bytes : broken) {
        // A fresh record for each case keeps a partly decoded one from affecting the next.
        PlayerData p;
        auto result = Decode(bytes, p);
        EXPECT_FALSE(result) << "decoded: " << testing::PrintToString(bytes);
        EXPECT_NE(result.Error, "");
    }
}

// The codes travel as plain numbers, so inserting or reordering an enumerator would change what
// the other end understands. The spot checks pin both ends of the range and some values between.
TEST(NetRecordsWire, OperationCodesAndKeys) {
    EXPECT_EQ(static_cast<int>(EOpCode::RequestRegisterCmd), 1);
    EXPECT_EQ(static_cast<int>(EOpCode::RequestBattleFinishedCmd), 14);
    EXPECT_EQ(static_cast<int>(EOpCode::RequestRewardLoginCumulativeCmd), 22);
    EXPECT_EQ(static_cast<int>(EOpCode::PushPveRecordsCmd), 25);
    EXPECT_EQ(static_cast<int>(EOpCodeKey::Account), 0);
    EXPECT_EQ(static_cast<int>(EOpCodeKey::Data), 1);
    // Covers every value a code byte can hold: 1 to 22 are requests, 23 to 25 are pushes, and the
    // rest are neither and have no name. The counter is an int because an 8-bit one would wrap at
    // 255 and never end the loop.
    for (int v = 0; v <= 255; ++v) {
        auto code = static_cast<EOpCode>(v);
        EXPECT_EQ(IsRequest(code), v >= 1 && v <= 22) << v;
        EXPECT_EQ(IsPush(code), v >= 23 && v <= 25) << v;
        EXPECT_EQ(ToString(code).empty(), v < 1 || v > 25) << v;
    }
    EXPECT_EQ(ToString(EOpCode::RequestIntoPvECmd), "RequestIntoPvECmd");
    EXPECT_EQ(ToString(EOpCode::PushBackPackageCmd), "PushBackPackageCmd");
}

}  // namespace
