// [Proto][Interop] our bytes against Google's protoc as the oracle: protoc --encode of the same
// content must give our bytes, protoc --decode_raw must read them, and bytes that protoc writes
// (packed lists, unknown fields, real map fields) must decode.
#include <gtest/gtest.h>

#include "tests/support/Protoc.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include <unistd.h>

#include "engine/proto/Codec.h"
#include "tests/engine/proto/TestRecords.h"

namespace {

using namespace prototest;
using engine::proto::Decode;
using engine::proto::Encode;

using tumbleroo::test::Hex;
const std::string kProtoFile = std::string(TUMBLEROO_PROTO_TEST_DIR) + "/test_records.proto";

// protoc over test_records.proto (none for --decode_raw); false when protoc fails.
bool RunProtoc(const std::string& args, std::string_view input, std::string& output, std::string& error) {
    // The comparison is with the whole argument string, so raw decoding must be asked for with
    // exactly this one option.
    auto result = tumbleroo::test::RunProtoc(args, input, args == "--decode_raw" ? "" : kProtoFile);
    output = result.output;
    error = result.error;
    return result.ok;
}

// Skipping in SetUp keeps the test body from running, so a machine without protoc reports skipped
// tests instead of failures.
class ProtoInterop : public ::testing::Test {
protected:
    void SetUp() override {
        if (tumbleroo::test::ProtocPath().empty()) GTEST_SKIP() << "protoc not found at configure time";
    }
};

struct EncodeCase {
    const char* Name;
    const char* Message;  // message of test_records.proto
    const char* Text;     // the same content in protobuf text format
    // Builds and encodes the record when the case runs, not when the table is made.
    std::function<std::string()> Ours;
};

// The record behind the "action data" case. It must hold the same content as that case's text, so
// change the two together; ActionDataFromProtocDecodes compares against it as well.
UnitActionInfo SampleActions() {
    UnitActionInfo info;
    info.ID = 1001;
    info.Desc = "hero";
    ActionGroup skills;
    skills.GroupNum = -1;
    skills.DefaultActionLevel = 12;
    auto action = std::make_unique<Action>();
    action->ID = "Attack01";
    action->CanMove = true;
    // This false has to reach the bytes, since the matching text spells out MaxCountOuteDate:
    // false.
    action->MaxCountOuteDate = false;
    action->ActionLevel = 30;
    Event hit;
    hit.TriggerTime = 40;
    // PlayEffect is the value that gets left out: the text gives no EventType for this event,
    // whereas RemoveMyself appears there as 6.
    hit.EventType = EEvent::PlayEffect;
    auto fx = std::make_shared<EventPlayEffect>();
    fx->EffectName = "fx_hit";
    // A zero that must be written. A default EventPlayEffect leaves EffectTime out, so dropping 0
    // here would lose the difference.
    fx->EffectTime = 0;
    // One member, two fields: the text expects Y: -150 under both Offset and Offset2.
    fx->Offset->Y = -150;
    hit.EventDetailData = fx;
    action->Events.push_back(hit);
    Event gone;
    gone.Desc = "bye";
    gone.EventType = EEvent::RemoveMyself;
    auto rm = std::make_shared<EventRemoveMyself>();
    rm->Delay = 250;
    gone.EventDetailData = rm;
    action->Events.push_back(gone);
    // The action is held by a unique_ptr, so it has to be moved in, and only after its events are
    // filled.
    skills.ActionList.push_back(std::move(action));
    info.ActionGroups.push_back(std::move(skills));
    info.ActionGroups.emplace_back();  // a default group: AISetting and Desc written
    return info;
}

// The table is built once, on first use, and handed out by reference. ActionDataFromProtocDecodes
// takes its text from the last entry, so "action data" must stay at the end; add new cases before
// it.
const std::vector<EncodeCase>& EncodeCases() {
    static const std::vector<EncodeCase> cases = {
        {"negative int32", "Scalars", "I32: -1",
         [] {
             Scalars s;
             s.I32 = -1;
             return Encode(s);
         }},
        {"every scalar kind", "Scalars",
         R"(I32: 2147483647 I64: -2 U32: 4294967295 U64: 300 B: true F: 1.5 D: -0.25 E: 2 S: "h\303\251"
            Raw: "\000\001" Blob: "\253" Team: 3)",
         [] {
             Scalars s;
             s.I32 = 2147483647;
             s.I64 = -2;
             s.U32 = 0xFFFFFFFFu;
             s.U64 = 300;
             s.B = true;
             s.F = 1.5f;
             s.D = -0.25;
             s.E = Color::Blue;
             // The é is the UTF-8 pair C3 A9, written in the text as octal 303 251. This source
             // must therefore stay UTF-8.
             s.S = "hé";
             // The explicit length keeps the leading zero byte, where a plain C string would end
             // at once.
             s.Raw = std::string("\0\1", 2);
             s.Blob = {0xAB};
             s.Team = ETeam::Max;
             return Encode(s);
         }},
        {"unpacked lists", "Lists",
         R"(Ints: 1 Ints: 0 Ints: -1 Strings: "a" Strings: "" Floats: 2 Flags: true Flags: false Longs: -9)",
         [] {
             Lists l;
             // Zero, the empty string and false are dropped as single fields but kept as list
             // elements, or the lists would come back shorter.
             l.Ints = {1, 0, -1};
             l.Strings = {"a", ""};
             l.Floats = {2.0f};
             l.Flags = {true, false};
             l.Longs = {-9};
             return Encode(l);
         }},
        {"long lists of every varint length", "Lists",
         "Ints: 127 Ints: 128 Ints: 16383 Ints: 16384 Ints: 2097151 Ints: 2097152 Ints: 268435456 "
         "Ints: 2147483647 Ints: -2147483648 Floats: 0.5 Floats: -1 Floats: 3 Floats: 1e-3 Floats: 7 Floats: "
         "-2.25 Floats: 9 Floats: 10.5 Floats: -11 Floats: 12.25 Floats: 13 "
         "Longs: 34359738368 Longs: 72057594037927935 Longs: 72057594037927936 Longs: 9223372036854775807 "
         "Longs: -1",
         [] {
             Lists l;
             // The smallest int is spelled as a subtraction because 2147483648 does not fit an int
             // before the minus sign applies.
             l.Ints = {127, 128, 16383, 16384, 2097151, 2097152, 268435456, 2147483647, -2147483647 - 1};
             // A block of eight written together, then three one by one.
             l.Floats = {0.5f, -1, 3, 1e-3f, 7, -2.25f, 9, 10.5f, -11, 12.25f, 13};
             // 2^35 takes six bytes, 2^56 - 1 is the largest value that fits in eight, and 2^56 is
             // the first to need nine.
             l.Longs = {std::int64_t{1} << 35, (std::int64_t{1} << 56) - 1, std::int64_t{1} << 56, INT64_MAX,
                        -1};
             return Encode(l);
         }},
        {"map of records", "Package",
         R"(Items { key: 5 value { ID: 5 BaseID: 9 Attrib { Level: 2 } } } Items { value { Attrib {} } } Key: 5)",
         [] {
             Package p;
             p.Items[5].ID = 5;
             p.Items[5].BaseID = 9;
             p.Items[5].Attrib->Level = 2;
             // Indexing alone adds a default record. Its key 0 is left out of the entry, but the
             // value stays with an empty Attrib. Key 5 was added first and comes first in the
             // text, so the entries must keep the order in which they were added.
             p.Items[0];
             p.Key = 5;
             return Encode(p);
         }},
        {"nested records and an int map", "PlayerData",
         R"(Account: "acc" Attrib { Name: "n" Level: 3 Gem: -4 } Packages { BackPack { Key: 1 } }
            Drops { value: 4 } Drops { key: 3 } Drops { key: 7 value: -1 })",
         [] {
             PlayerData d;
             d.Account = "acc";
             d.Attrib->Name = "n";
             d.Attrib->Level = 3;
             d.Attrib->Gem = -4;
             d.Packs->BackPack.Key = 1;
             // Each half of a map entry is left out when zero: key 0 leaves just the value 4, and
             // the value 0 under key 3 leaves just the key.
             d.Drops[0] = 4;
             d.Drops[3] = 0;
             d.Drops[7] = -1;
             return Encode(d);
         }},
        {"polymorphic member", "Event", "EventDetailData { EventRemoveMyself { Delay: 5 } } EventType: 6",
         [] {
             Event e;
             // The payload is written as a message of the base type that wraps one field, and the
             // number of that field tells which subtype is inside.
             auto rm = std::make_shared<EventRemoveMyself>();
             rm->Delay = 5;
             e.EventDetailData = rm;
             e.EventType = EEvent::RemoveMyself;
             return Encode(e);
         }},
        {"polymorphic default payload", "Event",
         "EventDetailData { EventPlayEffect { Offset {} Offset2 {} } }",
         [] {
             Event e;
             // Nothing is set, yet both offsets appear as empty messages, because a member record
             // that exists is written even with no content.
             e.EventDetailData = std::make_shared<EventPlayEffect>();
             return Encode(e);
         }},
        {"omitted default written as zero", "Event",
         "EventDetailData { EventSetColor { ColorAlpha: 0 ColorTime: 20 } } EventType: 7",
         [] {
             Event e;
             auto c = std::make_shared<EventSetColor>();
             // Zero differs from the value this field leaves out, so it must be written; a reader
             // would otherwise keep its own default.
             c->ColorAlpha = 0;
             c->ColorTime = 20;
             e.EventDetailData = c;
             e.EventType = EEvent::SetColor;
             return Encode(e);
         }},
        {"action data", "UnitActionInfo",
         R"(ActionGroups {
              AISetting {}
              ActionList {
                CanMove: true
                Events { EventDetailData { EventPlayEffect { EffectName: "fx_hit" EffectTime: 0
                                                             Offset { Y: -150 } Offset2 { Y: -150 } } }
                         TriggerTime: 40 }
                Events { Desc: "bye" EventDetailData { EventRemoveMyself { Delay: 250 } } EventType: 6 }
                ID: "Attack01" MaxCountOuteDate: false ActionLevel: 30 }
              Desc: "\346\234\252\346\217\217\350\277\260" GroupNum: -1 DefaultActionLevel: 12 }
            ActionGroups { AISetting {} Desc: "\346\234\252\346\217\217\350\277\260" }
            Desc: "hero" ID: 1001)",
         [] { return Encode(SampleActions()); }},
    };
    return cases;
}

TEST_F(ProtoInterop, OurBytesEqualProtocEncode) {
    for (const auto& c : EncodeCases()) {
        if (!c.Ours) continue;
        SCOPED_TRACE(c.Name);
        std::string expected, error;
        // A failed assertion here ends the whole test, so the remaining cases do not run; the
        // trace above names the case that stopped it.
        ASSERT_TRUE(RunProtoc(std::string("--encode=prototest.") + c.Message, c.Text, expected, error))
            << error;
        std::string ours = c.Ours();
        // Hex makes a mismatch readable, since the bytes are not printable text.
        EXPECT_EQ(Hex(ours), Hex(expected));

        // protoc reads our bytes, raw and typed; re-encoding its reading gives our bytes again.
        std::string raw, typed, again;
        // The raw listing just helps to explain a failure below, so this check lets the test go
        // on. The typed text feeds the next protoc call, so that one must succeed.
        EXPECT_TRUE(RunProtoc("--decode_raw", ours, raw, error)) << error;
        ASSERT_TRUE(RunProtoc(std::string("--decode=prototest.") + c.Message, ours, typed, error)) << error;
        ASSERT_TRUE(RunProtoc(std::string("--encode=prototest.") + c.Message, typed, again, error)) << error;
        EXPECT_EQ(Hex(again), Hex(ours)) << raw;
    }
}

TEST_F(ProtoInterop, LongNestedMessage) {
    std::string expected, error;
    // 300 bytes push the string and the message around it past 127, so both lengths take two
    // bytes; 300 itself is AC 02.
    std::string name(300, 'n');
    ASSERT_TRUE(
        RunProtoc("--encode=prototest.PlayerData", "Attrib { Name: \"" + name + "\" }", expected, error))
        << error;
    PlayerData d;
    d.Attrib->Name = name;
    // The text has no Packages, so the member is cleared: a null record must add no bytes.
    d.Packs = nullptr;
    EXPECT_EQ(Encode(d), expected);
}

TEST_F(ProtoInterop, DecodeRawShowsTheTenByteNegativeAndTheSubtypeField) {
    Event e;
    auto rm = std::make_shared<EventRemoveMyself>();
    // Without a schema protoc prints a varint as unsigned, so -1 widened to 64 bits shows as 2^64
    // - 1.
    rm->Delay = -1;
    e.EventDetailData = rm;
    std::string raw, error;
    ASSERT_TRUE(RunProtoc("--decode_raw", Encode(e), raw, error)) << error;
    // 2 { 7 { 1: 18446744073709551615 } }: the base message holds field 7, the subtype's number.
    EXPECT_NE(raw.find("2 {"), std::string::npos) << raw;
    EXPECT_NE(raw.find("7 {"), std::string::npos) << raw;
    EXPECT_NE(raw.find("1: 18446744073709551615"), std::string::npos) << raw;
}

TEST_F(ProtoInterop, PackedListsWrittenByProtocAreRead) {
    std::string bytes, error;
    // A packed list is one length followed by the bare values. The Ints take 1 + 2 + 10 = 13
    // bytes, and the reader must find where each ends. Our own writer gives every element its tag,
    // so Lists has to accept both forms.
    ASSERT_TRUE(RunProtoc("--encode=prototest.PackedLists",
                          "Ints: [3, 270, -1] Floats: [1, 2.5] Flags: [true, false, true] Longs: [-5, 6]",
                          bytes, error))
        << error;
    Lists l;
    auto r = Decode(bytes, l);
    ASSERT_TRUE(r) << r.Error;
    EXPECT_EQ(l.Ints, (std::vector<std::int32_t>{3, 270, -1}));
    EXPECT_EQ(l.Floats, (std::vector<float>{1.0f, 2.5f}));
    EXPECT_EQ(l.Flags, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(l.Longs, (std::vector<std::int64_t>{-5, 6}));
}

TEST_F(ProtoInterop, UnknownFieldsWrittenByProtocAreSkipped) {
    std::string bytes, error;
    // The extra fields cover a varint of full length, length-delimited data, and four-byte and
    // eight-byte values. Each has its own way to be skipped, and a skip of the wrong length would
    // garble whatever follows.
    ASSERT_TRUE(RunProtoc("--encode=prototest.UserAttribPlus",
                          R"(Avatar: "a" Name: "nm" Level: 7 Gem: -3 ExtraVarint: 18446744073709551615
                             ExtraText: "zzz" ExtraFixed32: 4 ExtraFixed64: 5 ExtraNested { Name: "x" }
                             ExtraPacked: [1, 2, 3])",
                          bytes, error))
        << error;
    UserAttrib a;
    a.Gold = 11;  // absent from the bytes: keeps its value
    auto r = Decode(bytes, a);
    ASSERT_TRUE(r) << r.Error;
    EXPECT_EQ(a.Avatar, "a");
    EXPECT_EQ(a.Name, "nm");
    EXPECT_EQ(a.Level, 7);
    EXPECT_EQ(a.Gem, -3);
    EXPECT_EQ(a.Gold, 11);
}

TEST_F(ProtoInterop, RealMapFieldWrittenByProtocIsRead) {
    std::string bytes, error;
    ASSERT_TRUE(RunProtoc("--encode=prototest.MapPackage",
                          R"(Items { key: 4 value { ID: 4 Num: 2 } } Items { key: 0 value { } } Key: 4)",
                          bytes, error))
        << error;
    Package p;
    auto r = Decode(bytes, p);
    ASSERT_TRUE(r) << r.Error;
    // Checked first, so that a missing entry ends the test before Find(4) is dereferenced below.
    ASSERT_EQ(p.Items.size(), 2u);
    ASSERT_NE(p.Items.Find(4), nullptr);
    EXPECT_EQ(p.Items.Find(4)->Num, 2);
    // An entry with key 0 and an empty value must still make a record.
    EXPECT_NE(p.Items.Find(0), nullptr);
    EXPECT_EQ(p.Key, 4);
}

TEST_F(ProtoInterop, ActionDataFromProtocDecodes) {
    std::string bytes, error;
    ASSERT_TRUE(RunProtoc("--encode=prototest.UnitActionInfo", EncodeCases().back().Text, bytes, error))
        << error;
    UnitActionInfo info;
    auto r = Decode(bytes, info);
    ASSERT_TRUE(r) << r.Error;
    // Comparing encoded bytes covers every written field without an equality operator on the
    // records. The checks below look at what the bytes leave out or could hide.
    EXPECT_EQ(Encode(info), Encode(SampleActions()));
    ASSERT_EQ(info.ActionGroups.size(), 2u);
    // The text gives this group no level, so 10 is the value the record starts with.
    EXPECT_EQ(info.ActionGroups[1].DefaultActionLevel, 10);
    const auto& events = info.ActionGroups[0].ActionList.at(0)->Events;
    ASSERT_EQ(events.size(), 2u);
    // The cast gives null unless the decoder made the right subtype from the field number inside
    // the payload.
    auto* fx = dynamic_cast<EventPlayEffect*>(events[0].EventDetailData.get());
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->Offset->Y, -150);
    EXPECT_EQ(fx->Probability, 100);
    EXPECT_FALSE(info.ActionGroups[0].ActionList[0]->MaxCountOuteDate);
}

}  // namespace
