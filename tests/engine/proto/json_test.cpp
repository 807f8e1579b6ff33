// [Proto][Json] the JSON form of records for content sources.
#include "engine/proto/Json.h"

#include <gtest/gtest.h>

#include "engine/proto/Codec.h"
#include "tests/engine/proto/TestRecords.h"

namespace {

using namespace prototest;
using engine::proto::FromJson;
using engine::proto::ToJson;

TEST(ProtoJson, WritesMemberNamesEnumsMapsAndSubtypes) {
    Event e;
    auto fx = std::make_shared<EventSetColor>();
    fx->ColorAlpha = 0.3f;
    e.EventDetailData = fx;
    e.EventType = EEvent::SetColor;
    // An indent of -1 gives one line without spaces. The subtype's name goes first, under "type",
    // so a reader can tell which record to make.
    EXPECT_EQ(ToJson(e, -1),
              R"({"Desc":"","EventDetailData":{"type":"EventSetColor","ColorAlpha":0.3,"ColorTime":0},)"
              R"("EventType":7,"TriggerTime":0})");

    Package p;
    // Key 7 is added before key 3 and is expected first: entries keep their order of adding and
    // are not sorted.
    p.Items[7].Num = 2;
    p.Items[3];
    p.Key = 7;
    EXPECT_EQ(ToJson(p, -1), R"({"Items":{"7":{"ID":0,"BaseID":0,"Num":2,"Attrib":{"Equiped":0,"Level":0}},)"
                             R"("3":{"ID":0,"BaseID":0,"Num":0,"Attrib":{"Equiped":0,"Level":0}}},"Key":7})");

    // A member bound to two field numbers is one key.
    EventPlayEffect play;
    std::string text = ToJson(play, -1);
    // The first and last match being the same means one occurrence, which rules out an "Offset2"
    // key too.
    EXPECT_EQ(text.find("Offset"), text.rfind("Offset")) << text;

    Scalars s;
    // Byte fields are written as base64: FF 00 gives "/wA=" with padding, and the three bytes of
    // "hi!" give "aGkh" without.
    s.Blob = {0xFF, 0x00};
    s.Raw = "hi!";
    std::string st = ToJson(s, -1);
    EXPECT_NE(st.find(R"("Blob":"/wA=")"), std::string::npos) << st;
    EXPECT_NE(st.find(R"("Raw":"aGkh")"), std::string::npos) << st;
}

TEST(ProtoJson, RoundTripMatchesWireRoundTrip) {
    UnitActionInfo info;
    info.ID = 3;
    ActionGroup g;
    g.GroupNum = -1;
    auto a = std::make_unique<Action>();
    Event ev;
    auto rm = std::make_shared<EventRemoveMyself>();
    rm->Delay = 4;
    ev.EventDetailData = rm;
    a->Events.push_back(ev);
    a->Events.emplace_back();  // null payload
    g.ActionList.push_back(std::move(a));
    info.ActionGroups.push_back(std::move(g));

    UnitActionInfo back;
    std::string error;
    ASSERT_TRUE(FromJson(ToJson(info), back, error)) << error;
    // Equal wire bytes show that the JSON lost nothing the encoder writes, the event with no
    // payload included.
    EXPECT_EQ(engine::proto::Encode(back), engine::proto::Encode(info));
}

TEST(ProtoJson, ReadingKeepsConstructorValuesAndAcceptsSubtypeNumbers) {
    ActionGroup g;
    std::string error;
    // The 7 in "type" is the subtype's field number in the base message, not its EventType, which
    // is 6 for RemoveMyself.
    ASSERT_TRUE(FromJson(
        R"({"GroupNum": 2, "ActionList": [{"Events": [{"EventDetailData": {"type": 7, "Delay": 9}}]}]})", g,
        error))
        << error;
    EXPECT_EQ(g.GroupNum, 2);
    EXPECT_EQ(g.DefaultActionLevel, 10);
    EXPECT_EQ(g.Desc, "未描述");
    ASSERT_EQ(g.ActionList.size(), 1u);
    // Members missing from the JSON keep what the constructor gave them, in records made while
    // reading as well.
    EXPECT_EQ(g.ActionList[0]->ID, "N0000");
    auto* rm = dynamic_cast<EventRemoveMyself*>(g.ActionList[0]->Events.at(0).EventDetailData.get());
    ASSERT_NE(rm, nullptr);
    EXPECT_EQ(rm->Delay, 9);
}

TEST(ProtoJson, ErrorsNameTheMemberPath) {
    UnitActionInfo info;
    std::string error;
    // The empty objects ahead of the bad ones make the indexes in the path differ from 0, so a
    // fixed index would be noticed.
    EXPECT_FALSE(FromJson(
        R"({"ActionGroups": [{}, {"ActionList": [{"Events": [{}, {"EventDetailData": {"type": "EventRemoveMyself", "Delay": "x"}}]}]}]})",
        info, error));
    EXPECT_EQ(error, "ActionGroups[1].ActionList[0].Events[1].EventDetailData.Delay: expected an integer");

    Scalars s;
    EXPECT_FALSE(FromJson(R"({"I32": 1, "Nope": 2})", s, error));
    EXPECT_EQ(error, "Nope: unknown member");
    // 4294967296 is 2^32, which cut to 32 bits would quietly become 0.
    EXPECT_FALSE(FromJson(R"({"I32": 4294967296})", s, error));
    EXPECT_EQ(error, "I32: integer out of the 32-bit range");
    EXPECT_FALSE(FromJson(R"({"U32": -1})", s, error));
    EXPECT_FALSE(FromJson(R"({"Blob": "%%%"})", s, error));
    EXPECT_FALSE(FromJson(R"({"I32": )", s, error));
    EXPECT_NE(error.find("not valid JSON"), std::string::npos);

    Event e;
    EXPECT_FALSE(FromJson(R"({"EventDetailData": {"type": "Nothing"}})", e, error));
    EXPECT_EQ(error, "EventDetailData: unknown subtype in \"type\"");
    // A payload without "type" is refused, as nothing says which subtype to make.
    EXPECT_FALSE(FromJson(R"({"EventDetailData": {"Delay": 1}})", e, error));

    Package p;
    // JSON keys are strings, so an integer map has to parse each one.
    EXPECT_FALSE(FromJson(R"({"Items": {"x": {}}})", p, error));
    EXPECT_EQ(error, "Items[x]: map key is not an integer");
}

}  // namespace
