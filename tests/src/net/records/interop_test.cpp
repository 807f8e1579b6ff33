// Our bytes of a few game-server records against Google's protoc: protoc --encode of the same content
// must give exactly our bytes, and our bytes encoded by protoc's reading must decode to the same record.
#include <gtest/gtest.h>

#include "tests/support/Protoc.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include <unistd.h>

#include "engine/proto/Codec.h"
#include "engine/proto/Json.h"
#include "src/records/Records.h"

namespace {

using namespace game;
using engine::proto::Decode;
using engine::proto::Encode;

using tumbleroo::test::Hex;
// Each case holds one record twice, as protobuf text for protoc and as a function that builds and
// encodes it with our codec. The test has protoc turn the text into reference bytes, compares ours
// with them, then decodes both byte strings with our codec and compares the JSON. The two
// descriptions are kept in step by hand, so a value changed in one must be changed in the other.
// The cases share no state, and the fixture skips the test where protoc was not found.
const std::string kProtoFile = std::string(TUMBLEROO_RECORDS_PROTO_DIR) + "/records.proto";

// protoc over records.proto (none for --decode_raw); false when protoc fails.
bool RunProtoc(const std::string& args, std::string_view input, std::string& output, std::string& error) {
    // protoc takes no schema file together with --decode_raw, so the path is left empty for
    // exactly that argument string; with any other flag added to it the comparison fails and
    // records.proto is passed.
    auto result = tumbleroo::test::RunProtoc(args, input, args == "--decode_raw" ? "" : kProtoFile);
    // Output and error are handed over before success is known, so a caller can print protoc's
    // message when the result is false.
    output = result.output;
    error = result.error;
    return result.ok;
}

class NetRecordsInterop : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip raised in SetUp keeps the test body from running, so a machine without protoc
        // reports a skip rather than a failure.
        if (tumbleroo::test::ProtocPath().empty()) GTEST_SKIP() << "protoc not found at configure time";
    }
};

// The std::function members hide the record type, which lets one table hold cases for different
// records.
struct InteropCase {
    const char* Name;
    const char* Message;  // message of records.proto
    const char* Text;     // the same content in protobuf text format
    std::function<std::string()> Ours;
    std::function<bool(const std::string&, std::string&)> Back;  // decodes protoc's bytes; JSON of the result
};

// Binds the record type when the table is built. The json argument is written only after a
// successful decode, so on false it keeps what the caller had in it.
template <class T>
std::function<bool(const std::string&, std::string&)> DecodeAs() {
    return [](const std::string& bytes, std::string& json) {
        T v;
        if (!Decode(bytes, v)) return false;
        json = engine::proto::ToJson(v);
        return true;
    };
}

// Must match the text of the first case member for member, because its encoding is compared byte
// for byte with protoc's.
PlayerData SamplePlayer() {
    PlayerData p;
    p.Account = "roo";
    p.UserID = 77;
    p.Attrib->Name = "Roo";
    p.Attrib->Gem = 12;
    auto hero = std::make_shared<Item>();
    hero->ID = 8;
    hero->BaseID = 50001;
    hero->Num = 1;
    hero->Attrib->Equiped = 1;
    hero->Attrib->Level = 2;
    // No attribute of this item is set, yet the text has an empty Attrib for it: a nested record
    // that is present but empty still has to be written.
    auto coin = std::make_shared<Item>();
    coin->ID = 3;
    coin->BaseID = 10001;
    coin->Num = 250;
    // Bound by reference so that the inserts below reach the player; a copy would leave its bag
    // empty.
    auto& bag = *p.Packages->BackPack;
    bag.Items.InsertOrAssign(8, hero);  // added first, walked first, though its key is larger
    bag.Items.InsertOrAssign(3, coin);
    bag.Key = 8;
    auto level = std::make_shared<PveRecordData>();
    level->ID = 3001;
    level->Targets = {1, 3};
    p.PveRecords->List.InsertOrAssign(3001, level);
    // The empty braces fill the slot ahead of the first field, so 1 lands in Chapter and 2 in
    // Index, as in the text.
    p.PveRecords->TargetReward.push_back({{}, 1, 2});
    return p;
}

// Built on the first call and kept for the rest of the run, so the returned reference stays valid.
const std::vector<InteropCase>& Cases() {
    static const std::vector<InteropCase> cases = {
        {"nested account with a bag table", "PlayerData",
         R"(Account: "roo" UserID: 77 Attrib { Name: "Roo" Gem: 12 }
            Packages { BackPack { Items { key: 8 value { ID: 8 BaseID: 50001 Num: 1 Attrib { Equiped: 1 Level: 2 } } }
                                  Items { key: 3 value { ID: 3 BaseID: 10001 Num: 250 Attrib { } } } Key: 8 } }
            PveRecords { List { key: 3001 value { ID: 3001 Targets: 1 Targets: 3 } } TargetReward { Chapter: 1 Index: 2 } })",
         [] { return Encode(SamplePlayer()); }, DecodeAs<PlayerData>()},
        {"battle result with two int tables", "RequestBattleFinishedCmd",
         R"(LevelID: 1002 Name: "Roo" Rank: 2 IsMvp: true Role: 50001 Fraction: 35 KillerCount: 7 Damage: 123456
            Drops { key: 3 value: 2 } Drops { key: 1 value: 5 } UpSkill { key: 20011 value: 3 } UseSkillCount: 19)",
         [] {
             // IsWin, IsKiller, IsAssists, DeadCount and AssistsCount stay at their defaults and
             // are missing from the text, so an encoder that wrote them out as zeros would fail
             // here.
             RequestBattleFinishedCmd r;
             r.LevelID = 1002;
             r.Name = "Roo";
             r.Rank = 2;
             r.IsMvp = true;
             r.Role = 50001;
             r.Fraction = 35;
             r.KillerCount = 7;
             r.Damage = 123456;
             // Key 3 goes in before key 1, the order of the text; sorting the keys would change
             // the bytes.
             r.Drops.InsertOrAssign(3, 2);
             r.Drops.InsertOrAssign(1, 5);
             r.UpSkill.InsertOrAssign(20011, 3);
             r.UseSkillCount = 19;
             return Encode(r);
         },
         DecodeAs<RequestBattleFinishedCmd>()},
        {"scoreboard row with negative ints and a team", "RankData",
         R"(Account: "roo" Name: "名字" Fraction: -3 DeadCount: -2147483648 Crystals: 2147483647 Team: 2)",
         [] {
             RankData r;
             r.Account = "roo";
             r.Name = "名字";
             r.Fraction = -3;
             // The lowest 32-bit int is spelled as a subtraction because 2147483648 by itself does
             // not fit an int.
             r.DeadCount = -2147483647 - 1;
             r.Crystals = 2147483647;
             r.Team = ETeam::Blue;
             return Encode(r);
         },
         DecodeAs<RankData>()},
        {"kill feed line with the air raid's rich-text label", "KillerData",
         R"(AttackerName: "<color=#FF0000>轰炸区</color>" DeadName: "Roo")",
         [] { return Encode(KillerData("<color=#FF0000>轰炸区</color>", "Roo")); }, DecodeAs<KillerData>()},
        {"shutdown banner without a count", "ContinuousKillerData",
         R"(Type: 2 AttackerName: "Ann" DeadName: "Bo")",
         [] { return Encode(ContinuousKillerData(ContinuousKillerData::kShutdown, "Ann", "Bo", 0)); },
         DecodeAs<ContinuousKillerData>()},
        {"streak banner without a victim", "ContinuousKillerData", R"(Type: 1 AttackerName: "Cy" Count: 12)",
         [] { return Encode(ContinuousKillerData(ContinuousKillerData::kStreak, "Cy", "", 12)); },
         DecodeAs<ContinuousKillerData>()},
        {"task list with a long and a list of records", "TaskListData",
         R"(Account: "roo" LastResetTime: 4102444800 Dailys { ID: 1 State: 2 Value: 5 } Dailys { ID: 2 Value: 1 }
            IsPickupReward: true GotTaskNum: 2)",
         [] {
             TaskListData t;
             t.Account = "roo";
             // Larger than 2147483647, so the value is lost if any step narrows it to a signed
             // 32-bit int.
             t.LastResetTime = 4102444800LL;
             // TS_Received appears as State: 2 in the text, while the second task has no State
             // there: TS_Underway has to be the zero value that is left off the wire.
             t.Dailys = {TaskData(1, TaskState::TS_Received, 5), TaskData(2, TaskState::TS_Underway, 1)};
             t.IsPickupReward = true;
             t.GotTaskNum = 2;
             return Encode(t);
         },
         DecodeAs<TaskListData>()},
    };
    return cases;
}

TEST_F(NetRecordsInterop, OurBytesEqualProtocEncodeAndDecodeBack) {
    for (const auto& c : Cases()) {
        SCOPED_TRACE(c.Name);
        std::string expected, error;
        // Without reference bytes nothing below has a meaning, so a protoc failure ends the whole
        // test, later cases included.
        ASSERT_TRUE(RunProtoc(std::string("--encode=records.") + c.Message, c.Text, expected, error))
            << error;
        std::string ours = c.Ours();
        // Compared as hex to keep a mismatch readable. It does not stop the case, so the decoding
        // checks still run and help to narrow the cause.
        EXPECT_EQ(Hex(ours), Hex(expected));
        std::string fromProtoc, fromOurs;
        ASSERT_TRUE(c.Back(expected, fromProtoc));
        ASSERT_TRUE(c.Back(ours, fromOurs));
        EXPECT_EQ(fromProtoc, fromOurs);
        std::string raw;
        // Only success counts here, raw is not examined: protoc must be able to walk our bytes as
        // wire format without knowing the schema.
        EXPECT_TRUE(RunProtoc("--decode_raw", ours, raw, error)) << error;
    }
}

}  // namespace
