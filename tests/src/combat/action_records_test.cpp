// The action records as the action state and the hit volumes read them: defaults of absent fields,
// look-ups, copies, sorts and the text forms the tools show.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/StringHash.h"
#include "engine/proto/Codec.h"
#include "src/combat/data/UnitActionInfo.h"
#include "src/scene/GlobalScript.h"

namespace {

using namespace game::Data;

template <class T>
T Read(const std::string& bytes) {
    return game::GlobalScript::Deserialize<T>(bytes);
}

TEST(ActionRecords, AbsentFieldsReadTheConstructorDefaults) {
    auto info = Read<UnitActionInfo>("");
    EXPECT_EQ(info.ID, 0);
    EXPECT_EQ(info.Desc, "未描述");
    EXPECT_TRUE(info.ActionGroups.empty());

    // One empty group holding one empty action with one empty event and one empty attack.
    const std::string action = std::string("\x0a\x00", 2) + std::string("\x3a\x00", 2);
    // Each message is wrapped in its key and length from the inside out: action is 0a 00 3a 00
    // (empty fields 1 and 7), group is 12 04 plus those 4 bytes, and the whole is 0a 06 plus those
    // 6. One length byte is a valid varint only below 128.
    const std::string group = "\x12" + std::string(1, static_cast<char>(action.size())) + action;
    info = Read<UnitActionInfo>("\x0a" + std::string(1, static_cast<char>(group.size())) + group);
    ASSERT_EQ(info.ActionGroups.size(), 1u);
    const ActionGroup& g = info.ActionGroups[0];
    EXPECT_EQ(g.DefaultActionLevel, 10);
    EXPECT_EQ(g.Desc, "未描述");
    ASSERT_EQ(g.ActionList.size(), 1u);
    const Action& a = g.ActionList[0];
    EXPECT_EQ(a.ID, "N0000");
    EXPECT_EQ(a.Name, "未命名");
    EXPECT_EQ(a.ActionLevel, 0);
    ASSERT_EQ(a.Events.size(), 1u);
    // An absent EventType reads as PlayEffect, yet no payload is made to go with it, so readers of
    // EventDetailData must allow for null.
    EXPECT_EQ(a.Events[0].EventType, EEvent::PlayEffect);
    EXPECT_EQ(a.Events[0].EventDetailData, nullptr);

    ASSERT_EQ(a.AttackDefs.size(), 1u);
    const AttackDef& d = a.AttackDefs[0];
    EXPECT_EQ(d.AttackLevel, 10);
    EXPECT_EQ(d.Modulus, 1000);
    EXPECT_EQ(d.SkillLevel, -1);
    EXPECT_EQ(d.PassNum, -1);
    EXPECT_EQ(d.MaxHitCount, -1);
    EXPECT_TRUE(d.MaxCountOuteDate);
    EXPECT_EQ(d.AnchorType, EHitDefnitionAnchor::Center);
    EXPECT_EQ(d.FramType, EHitDefnitionFrame::Cube);
    EXPECT_EQ(d.AttackType, nullptr);
    EXPECT_EQ(d.HitedEffectDelayTime, 3000);
    EXPECT_EQ(d.SelfEffectDelayTime, 3000);
    EXPECT_TRUE(d.HitedEffect.empty() && d.SelfEffect.empty() && d.SelfSound.empty());
    EXPECT_TRUE(d.Path.empty());

    auto colour = Read<EventSetColor>("");
    EXPECT_EQ(colour.ColorRed + colour.ColorGreen + colour.ColorBlue + colour.ColorAlpha, 4.0f);
    EXPECT_EQ(colour.ColorTime, 0);
    auto sound = Read<EventSoundData>("");
    EXPECT_EQ(sound.Probability, 100);
    EXPECT_FLOAT_EQ(sound.LowPitch, 0.95f);
    EXPECT_FLOAT_EQ(sound.HighPitch, 1.05f);
    EXPECT_TRUE(sound.SoundName.empty());
}

TEST(ActionRecords, DefaultsAreOmittedAndOtherValuesSurviveACopy) {
    // In the expected bytes 1a, 32 and 6a are the keys of fields 3, 6 and 13; a2 02 is field 36,
    // whose key 36 * 8 + 2 = 290 needs two bytes. The count of 9 is given because a plain literal
    // would end at its first zero byte.
    AttackDef d;
    // Every member at its default is left out, but the four vectors the constructor made are
    // records, written even when empty.
    EXPECT_EQ(engine::proto::Encode(d), std::string("\x1a\x00\x32\x00\x6a\x00\xa2\x02\x00", 9));
    d.AnchorType = EHitDefnitionAnchor::Before;  // 0, but not the default a reader assumes
    // The level defaults to 10 and the flag below to true, so 0 and false must be written out. If
    // zeros were dropped, a copy made through the bytes would come back with the defaults.
    d.AttackLevel = 0;
    d.MaxCountOuteDate = false;
    AttackDef copy = d.Clone();
    EXPECT_EQ(copy.AnchorType, EHitDefnitionAnchor::Before);
    EXPECT_EQ(copy.AttackLevel, 0);
    EXPECT_FALSE(copy.MaxCountOuteDate);
}

// The defaults here are non-empty, such as N0000 for the ID, so an encoder that skipped empty
// strings would let them reappear in the copy.
TEST(ActionRecords, AnEmptyTextSurvivesACopyWhereTheDefaultIsAnother) {
    Action a;
    a.ID = "";
    a.Name = "";
    a.Desc = "";
    Action copy = a.Clone();
    EXPECT_EQ(copy.ID, "");
    EXPECT_EQ(copy.Name, "");
    EXPECT_EQ(copy.Desc, "");
    ActionGroup g;
    g.Desc = "";
    EXPECT_EQ(game::GlobalScript::DeepCopy(g).Desc, "");
}

TEST(ActionRecords, TheEffectOffsetReadsFromEitherOfItsFields) {
    // A vector with only field 1, the varint 10. The next line wraps the same two bytes as field 5
    // (key 2a) and as field 8 (key 42).
    const std::string x10 = std::string("\x08\x0a", 2);
    const std::string as5 = "\x2a\x02" + x10, as8 = "\x42\x02" + x10;
    EXPECT_EQ(Read<EventPlayEffect>(as5 + as8).Offset, Vector3(10, 0, 0));
    EXPECT_EQ(Read<EventPlayEffect>(as5).Offset, Vector3(10, 0, 0));
    EXPECT_EQ(Read<EventPlayEffect>(as8).Offset, Vector3(10, 0, 0));
    EXPECT_EQ(Read<EventPlayEffect>("").Offset, Vector3(0, 0, 0));
    // Components absent from a later field keep what an earlier one set.
    EXPECT_EQ(Read<EventPlayEffect>(as5 + "\x42\x02\x10\x05").Offset, Vector3(10, 5, 0));

    EventPlayEffect fx;
    fx.Offset = {1, 2, 3};
    // The offset is written twice, under keys 2a and 42, each 6 bytes long with 1, 2 and 3 inside,
    // so a reader that knows just one of the fields gets the whole vector.
    EXPECT_EQ(engine::proto::Encode(fx), "\x2a\x06\x08\x01\x10\x02\x18\x03\x42\x06\x08\x01\x10\x02\x18\x03");
}

TEST(ActionRecords, LookUpsTakeTheFirstMatchInListOrder) {
    UnitActionInfo info;
    info.ActionGroups.resize(3);
    info.ActionGroups[0].GroupNum = 0;
    info.ActionGroups[1].GroupNum = -1;
    info.ActionGroups[2].GroupNum = -1;
    info.ActionGroups[1].Desc = "first";
    EXPECT_EQ(info.GetActionGroup(-1)->Desc, "first");
    EXPECT_EQ(info.GetActionGroup(7), nullptr);

    ActionGroup& group = info.ActionGroups[0];
    group.ActionList.resize(3);
    group.ActionList[0].ID = "N0000";
    group.ActionList[1].ID = "A0000";
    group.ActionList[2].ID = "A0000";
    group.ActionList[1].Name = "first";
    // GetAction is keyed by the hash of the ID and GetActionIdx by the text; both must settle on
    // the first of the two equal IDs.
    EXPECT_EQ(group.GetAction(engine::StringToHash("A0000"))->Name, "first");
    EXPECT_EQ(group.GetAction(engine::StringToHash("D0000")), nullptr);
    EXPECT_EQ(group.GetActionIdx("A0000"), 1);
    EXPECT_EQ(group.GetActionIdx("a0000"), -1);
    EXPECT_EQ(group.GetActionIdx(""), -1);
}

TEST(ActionRecords, VectorsAndShapesInMetres) {
    Vector3 v;
    v.SetKestrumVector3({0.123f, -0.123f, 1.0f});
    // Metres become whole hundredths rounded towards positive infinity: 12.3 gives 13 and -12.3
    // gives -12. The way back divides by 100, so 0.123 returns as 0.13 and a round trip is not
    // exact.
    EXPECT_EQ(v, Vector3(13, -12, 100));
    EXPECT_EQ(v.KestrumVector3(), engine::Vector3(0.13f, -0.12f, 1.0f));
    EXPECT_EQ(Vector3::One(), Vector3(100, 100, 100));

    FrameCuboid box;
    box.Width = 200;
    box.Height = 100;
    box.Length = 300;
    EXPECT_EQ(box.GetScale(), engine::Vector3(2, 1, 3));
    // The offset is half the size along the anchor's axis, in metres: -3 / 2 = -1.5 on z for
    // Before and -1 / 2 = -0.5 on y for Top.
    EXPECT_EQ(box.CentreOffset(EHitDefnitionAnchor::Before), engine::Vector3(0, 0, -1.5f));
    EXPECT_EQ(box.CentreOffset(EHitDefnitionAnchor::Top), engine::Vector3(0, -0.5f, 0));
    FramSphere ball;
    ball.Radius = 150;
    // A sphere shifts by its full radius, 150 / 100 = 1.5, and Down has the opposite sign to Top.
    EXPECT_EQ(ball.CentreOffset(EHitDefnitionAnchor::Down), engine::Vector3(0, 1.5f, 0));
    EXPECT_EQ(ball.CentreOffset(EHitDefnitionAnchor::Center), engine::Vector3(0, 0, 0));
}

TEST(ActionRecords, AHitVolumesCopySharesNothingWithTheCachedDefinition) {
    AttackDef cached;
    cached.Path.resize(2);
    cached.Path[1].Z = 500;
    // AttackType is a shared pointer, so a memberwise copy would leave both definitions on this
    // box. Keeping it here lets the test inspect the original afterwards.
    auto box = std::make_shared<FrameCuboid>();
    box->Length = 300;
    cached.AttackType = box;
    cached.TriggerAttackDefs.resize(1);

    AttackDef copy = cached.Clone();
    copy.Path[1].RotateY = 45;
    copy.Path[1].Z = 900;
    // The unchecked cast relies on Clone keeping the concrete shape type; with another type this
    // would be undefined behaviour.
    static_cast<FrameCuboid&>(*copy.AttackType).Length = 1;
    copy.TriggerAttackDefs[0].BuffID = 3;
    EXPECT_EQ(cached.Path[1].RotateY, 0);
    EXPECT_EQ(cached.Path[1].Z, 500);
    EXPECT_EQ(box->Length, 300);
    EXPECT_EQ(cached.TriggerAttackDefs[0].BuffID, 0);

    Event event;
    event.EventDetailData = std::make_shared<EventRemoveMyselft>();
    Event eventCopy = event.Clone();
    ASSERT_NE(eventCopy.EventDetailData, nullptr);
    EXPECT_NE(eventCopy.EventDetailData, event.EventDetailData);
    EXPECT_EQ(event.EventDetailData->Clone()->Type(), EEvent::RemoveMyself);
}

TEST(ActionRecords, SortsOrderByTheirKeys) {
    Action action;
    // Each key decides once: skill 0 comes before 3, level -1 before 1, and the two rows equal in
    // both are ordered by time, 10 before 50. The times are distinct, so they identify the rows.
    for (auto [skill, level, time] : {std::tuple{3, 1, 50}, {0, -1, 90}, {3, 1, 10}, {3, -1, 70}}) {
        AttackDef d;
        d.SkillBaseID = skill;
        d.SkillLevel = level;
        d.TriggerTime = time;
        action.AttackDefs.push_back(d);
    }
    action.SortAttackDefs();
    std::vector<int> times;
    for (const auto& d : action.AttackDefs) times.push_back(d.TriggerTime);
    EXPECT_EQ(times, (std::vector<int>{90, 70, 10, 50}));

    ActionGroup group;
    // Case is ignored at first and lower case wins a tie, so a0001 precedes A0001. A plain byte
    // comparison would put A0001 and N0000 ahead of both lower-case IDs.
    for (const char* id : {"b0000", "A0001", "N0000", "a0001"}) group.ActionList.emplace_back().ID = id;
    group.SortActionList();
    std::vector<std::string> ids;
    for (const auto& a : group.ActionList) ids.push_back(a.ID);
    EXPECT_EQ(ids, (std::vector<std::string>{"a0001", "A0001", "b0000", "N0000"}));

    AttackDef path;
    // The smallest int catches a comparison by subtraction, as 30 minus it overflows. It is
    // spelled -2147483647 - 1 because 2147483648 does not fit an int before the minus sign
    // applies.
    for (int ratio : {30, -2147483647 - 1, 10}) path.Path.emplace_back().Ratio = ratio;
    path.SortPath();
    EXPECT_EQ(path.Path.front().Ratio, -2147483647 - 1);
    EXPECT_EQ(path.Path.back().Ratio, 30);
}

TEST(ActionRecords, TextForms) {
    Action action;
    action.ID = "A0000";
    action.Name = "攻击";
    ActionGroup group;
    group.GroupNum = -1;
    UnitActionInfo info;
    info.ID = 1001;
    AttackDef plain;
    plain.TriggerTime = 40;
    plain.Duration = 500;
    plain.HitCount = 3;
    // Adding a skill to the same timings makes the two expected texts differ just in the skill
    // part, which is left out at the defaults.
    AttackDef skill = plain;
    skill.SkillBaseID = 3001;
    skill.SkillLevel = 2;
    // Seven different numbers show which one lands where: the second prints as the first rotation
    // component, and the third to fifth as the position.
    AttackDef::PathNode node{1, 2, 3, 4, 5, 6, 7};
    Event effect;
    auto fx = std::make_shared<EventPlayEffect>();
    fx->EffectName = "Fx_Hit";
    effect.EventDetailData = fx;
    effect.TriggerTime = 25;
    effect.Desc = "命中";
    // With no payload the first two brackets print empty although EventType is set, so ToString
    // must cope with a null EventDetailData.
    Event bare;
    bare.EventType = EEvent::FaceTargets;
    EventStatusOff off;
    off.Status = EStatusName::CanHurt;
    EventClipType clip;
    clip.ClipType = EClipType::Reload;
    EventAddForce force;
    // The force is held in hundredths and printed in metres, so 150 and -20 appear as 1.50 and
    // -0.20.
    force.Force = {150, 0, -20};
    force.Time = 200;
    EventSoundData sound;
    sound.SoundName = "Audio_Hit";
    EventChatData chat;
    chat.Message = "嗨";
    AttackDef::HitResultData result;

    const std::pair<std::string, std::string> cases[] = {
        {action.ToString(), "[A0000][攻击][未描述]"},
        {group.ToString(), "[动作组-1][未描述]"},
        {info.ToString(), "[1001][未描述]"},
        {plain.ToString(), "触发时间: [40] 持续时间: [500] 攻击频率: [3]"},
        {skill.ToString(), "技能ID: [3001] 技能等级: [2] 触发时间: [40] 持续时间: [500] 攻击频率: [3]"},
        {node.ToString(), "Ratio:1 Pos:<3,4,5> Rot:<2,6,7>"},
        {effect.ToString(), "[播放特效][特效: [Fx_Hit]][25][命中]"},
        {bare.ToString(), "[][][0][]"},
        {off.ToString() + off.EventContent(), "关闭状态[CanHurt]"},
        {clip.EventContent(), "弹夹状态: [Reload]"},
        {force.EventContent(), "冲击力:[(1.50, 0.00, -0.20)] 冲击时间(毫秒):[200]"},
        {sound.ToString(), "声音: [Audio_Hit] 最低音量: [0.95] 最高音量: [1.05] 概率: [100]"},
        {chat.ToString(), "内容: [嗨] 概率: [100]"},
        {result.ToString(), ""},
        {FramSphere().ToString(), "球体攻击框"},
    };
    for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
    EXPECT_EQ(EventStatusOn().Type(), EEvent::StatusOn);
    EXPECT_EQ(off.Type(), EEvent::StatusOff);
}

}  // namespace
