// The action step of the pipeline: one source per unit kind becomes Action_<ID>.bytes, and data the
// game could not play fails the build with the file and the member path.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/Resources.h"
#include "engine/proto/Codec.h"
#include "src/combat/data/UnitActionInfo.h"
#include "tests/support/TempDir.h"
#include "tools/content/ContentBuild.h"

namespace fs = std::filesystem;
using tumbleroo::content::Build;

namespace {

// Gives each test a fresh source tree in a temporary directory, with the rows and templates that
// the action sources refer to: BuffBase 3, SkillBase 3001 at level 1, and one effect and one
// sound. A reference to anything else is what the failing cases use.
class ActionBuild : public ::testing::Test {
protected:
    ActionBuild() {
        Write("src/resources/Fx/Fx_Hit.prefab.json", R"({"name": "Fx_Hit"})");
        Write("src/resources/Sound/Audio_Hit.prefab.json", R"({"name": "Audio_Hit"})");
        Write("src/tables/BuffBase.json", R"([{"ID": 3}])");
        Write("src/tables/SkillBase.json", R"([{"ID": 3001, "Level": 1}])");
    }
    void Write(const std::string& rel, const std::string& text) {
        fs::create_directories((root / rel).parent_path());
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before Build reads it. An existing file is overwritten, which lets a test replace a
        // source between builds.
        std::ofstream(root / rel) << text;
    }
    // Must stay before `root`, which is initialised from it.
    tumbleroo::test::TempDir temp;
    fs::path root = temp.Path();
};

// One monster: an attack that hits with a box, a skill-gated follow-up and a death that removes it.
constexpr const char* kMonster = R"({
  "ID": 2001, "Desc": "史莱姆",
  "ActionGroups": [{"GroupNum": 0, "ActionList": [
    {"ID": "A0000", "Name": "攻击", "CanRotate": true, "Events": [
       {"TriggerTime": 10, "EventType": 1, "EventDetailData": {"type": "EventPlaySound", "SoundList": [{"SoundName": "Audio_Hit"}]}},
       {"TriggerTime": 20, "EventType": 10}],
     "AttackDefs": [{"TriggerTime": 40, "HitedEffect": "Fx_Hit", "BuffID": 3,
       "AttackType": {"type": "FrameCuboid", "Width": 100, "Height": 100, "Length": 200},
       "Path": [{"Ratio": 0}, {"Ratio": 100, "Z": 300}],
       "TriggerAttackDefs": [{"FramType": 1, "AttackType": {"type": "FramSphere", "Radius": 150},
                              "SkillBaseID": 3001, "SkillLevel": 1}]}]},
    {"ID": "D0000", "Name": "死亡", "Events": [
       {"TriggerTime": 95, "EventType": 6, "EventDetailData": {"type": "EventRemoveMyselft", "Delay": 200}}]}]}]
})";

// Checks the round trip: the JSON is built, the written file is decoded with the game's own type,
// and values from several depths of the source are compared.
TEST_F(ActionBuild, ASourceBecomesTheEncodedActionFileOfItsId) {
    Write("src/actions/Monster_2001.json", kMonster);
    auto report = Build(root / "src", root / "out");
    // The first error is shown on failure; the message is evaluated only then, so front() is not
    // called on an empty list.
    ASSERT_TRUE(report.errors.empty()) << report.errors.front();

    auto bytes = engine::ReadFileBytes(root / "out/resources/Action_2001.bytes");
    game::Data::UnitActionInfo info;
    ASSERT_TRUE(engine::proto::Decode(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), info));
    EXPECT_EQ(info.ID, 2001);
    const auto* group = info.GetActionGroup(0);
    ASSERT_NE(group, nullptr);
    // D0000 is the second action of the group, hence index 1; the death checks below use the same
    // position.
    ASSERT_EQ(group->GetActionIdx("D0000"), 1);
    const auto& attack = group->ActionList[0].AttackDefs.at(0);
    EXPECT_EQ(attack.Path.at(1).Z, 300);
    // The payload classes are chosen by the "type" name in the JSON, so the decoded object has to
    // report the matching kind: FramSphere in the source, Sphere here.
    EXPECT_EQ(attack.TriggerAttackDefs.at(0).AttackType->Type(), game::Data::EHitDefnitionFrame::Sphere);
    const auto& death = group->ActionList[1].Events.at(0);
    EXPECT_EQ(death.EventDetailData->Type(), game::Data::EEvent::RemoveMyself);
    EXPECT_EQ(static_cast<const game::Data::EventRemoveMyselft&>(*death.EventDetailData).Delay, 200);
}

// Runs one broken source at a time beside a good one. A missing FramType counts as 0, which fits
// FrameCuboid but not FramSphere, so a sphere without "FramType": 1 is expected to fail. The row
// checks differ from the fixture's tables by one value: skill 3001 exists, but at level 1 and not
// 2.
TEST_F(ActionBuild, DataTheGameCannotPlayFailsTheBuildNamingFileAndMember) {
    // `error` holds one or more fragments separated by '|'. Each must occur somewhere in the
    // errors, so a path may be given from its middle, and further errors from the same source do
    // not fail the case.
    struct Case {
        const char* source;
        const char* error;
    } cases[] = {
        {R"({"ID": 1, "ActionGroups": [{"GroupNum": "x"}]})",
         "ActionGroups[0].GroupNum: expected an integer"},
        {R"({"ActionGroups": []})", "ID: missing"},
        {R"({"ID": 1, "ActionGroups": [{"ActionList": [{"Events": [{"EventType": 6,
            "EventDetailData": {"type": "EventPlayEffect"}}]}]}]})",
         "ActionGroups[0].ActionList[0].Events[0].EventDetailData: not the payload of EventType 6"},
        {R"({"ID": 1, "ActionGroups": [{"ActionList": [{"Events": [{"EventType": 2}]}]}]})",
         "Events[0].EventDetailData: not the payload of EventType 2"},
        {R"({"ID": 1, "ActionGroups": [{"ActionList": [{"Events": [{"EventType": 10,
            "EventDetailData": {"type": "EventBlur"}}]}]}]})",
         "Events[0].EventDetailData: EventType 10 carries no payload"},
        {R"({"ID": 1, "ActionGroups": [{"ActionList": [{"AttackDefs": [{}]}]}]})",
         "ActionList[0].AttackDefs[0].AttackType: no shape of FramType 0"},
        {R"({"ID": 1, "ActionGroups": [{"ActionList": [{"AttackDefs": [{"AttackType": {"type": "FrameCuboid"},
            "TriggerAttackDefs": [{"AttackType": {"type": "FramSphere"}}]}]}]}]})",
         "AttackDefs[0].TriggerAttackDefs[0].AttackType: no shape of FramType 0"},
        {R"({"ID": 1, "ActionGroups": [{"ActionList": [{"AttackDefs": [{"AttackType": {"type": "FramSphere"},
            "FramType": 1, "BuffID": 99, "SkillBaseID": 3001, "SkillLevel": 2, "HitedEffect": "Fx_Nope"}]}]}]})",
         "AttackDefs[0].BuffID: no BuffBase row 99|AttackDefs[0].SkillBaseID: no SkillBase row 3001 level 2|"
         "AttackDefs[0].HitedEffect: no template Fx/Fx_Nope"},
        {R"({"ID": 1, "ActionGroups": [{"ActionList": [{"Events": [{"EventType": 1, "EventDetailData":
            {"type": "EventPlaySound", "SoundList": [{"SoundName": "Fx_Hit"}]}}]}]}]})",
         "EventDetailData.SoundList[0].SoundName: no template Sound/Fx_Hit"},
        {R"({"ID": 1, "ActionGroups": [{"GroupNum": -1}, {"GroupNum": -1}]})",
         "ActionGroups[1].GroupNum: group -1 comes twice"},
        {R"({"ID": 1, "ActionGroups": [{"ActionList": [{"ID": "A0000"}, {"ID": "A0000"}]}]})",
         "ActionGroups[0].ActionList[1].ID: action A0000 comes twice"},
    };
    for (const auto& c : cases) {
        // Sources and output of the previous case are removed, or an old output file could spoil
        // the check at the end of the loop.
        fs::remove_all(root / "src/actions");
        fs::remove_all(root / "out");
        Write("src/actions/Broken.json", c.source);
        // The valid source shows two things: it draws no error of its own, and its output is held
        // back because of the other file.
        Write("src/actions/Monster_2001.json", kMonster);
        auto report = Build(root / "src", root / "out");
        std::string all;
        for (const auto& e : report.errors) {
            // Every error has to name the broken file, so one raised against the valid source
            // fails here.
            EXPECT_NE(e.find("Broken.json: "), std::string::npos) << e;
            all += e + "\n";
        }
        std::string expected = c.error;
        // Walks the fragments: for "a|b" the first pass takes 0 to 1, the second starts at 2,
        // where find returns npos and min cuts it to the length 3, and then `at` is 4 and the loop
        // ends. Without the min, the last fragment would have no usable end.
        for (std::size_t at = 0, bar; at <= expected.size(); at = bar + 1) {
            bar = std::min(expected.find('|', at), expected.size());
            EXPECT_NE(all.find(expected.substr(at, bar - at)), std::string::npos) << all;
        }
        EXPECT_FALSE(fs::exists(root / "out/resources/Action_2001.bytes"))
            << "nothing is written on an error";
    }
}

// The error is expected on B.json with A.json as the earlier holder of ID 7, so the test relies on
// the build taking the sources in that order. Exactly one error is allowed, so the pair must not
// be reported from both sides.
TEST_F(ActionBuild, TwoSourcesOfOneIdFailNamingBoth) {
    Write("src/actions/A.json", R"({"ID": 7})");
    Write("src/actions/B.json", R"({"ID": 7})");
    auto report = Build(root / "src", root / "out");
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_NE(report.errors[0].find("B.json: ID: 7 is also the ID of "), std::string::npos)
        << report.errors[0];
    EXPECT_NE(report.errors[0].find("A.json"), std::string::npos);
}

}  // namespace

namespace {

// A monster template that plays Action_2001 with a controller of two states.
constexpr const char* kMonsterTemplate = R"({"name": "Monster_2001", "components": [
    {"type": "UnitInfo", "fields": {"UnitID": 2001, "UnitType": 2}},
    {"type": "Animator", "fields": {"controller": "Animators/Monster_2001"}}]})";
// Has A0000 but lacks D0000, the death action of kMonster; N0000 is a state that no action names.
constexpr const char* kMonsterController = R"({"layers": [{"name": "Base", "states": [
    {"name": "A0000"}, {"name": "N0000", "loop": true}]}]})";

// Builds three times over the same tree, changing only the template, to show how the template
// links action data to a controller: by UnitID, by ActionID when it is given, and with a
// controller that does not exist.
TEST_F(ActionBuild, EveryActionNamesAStateOfTheControllerOfItsUnits) {
    Write("src/actions/Monster_2001.json", kMonster);
    Write("src/resources/Monster_2001.prefab.json", kMonsterTemplate);
    Write("src/resources/Animators/Monster_2001.controller.json", kMonsterController);
    auto report = Build(root / "src", root / "out");
    // One error only: D0000 has no state, while the surplus state N0000 is accepted.
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_NE(report.errors[0].find("Monster_2001.json: ActionGroups[0].ActionList[1].ID: no state D0000 in "
                                    "Animators/Monster_2001 (the controller of Monster_2001.prefab.json)"),
              std::string::npos)
        << report.errors[0];
    EXPECT_FALSE(fs::exists(root / "out/resources/Action_2001.bytes"));

    // A template whose ActionID names other data is checked against that data instead.
    Write("src/resources/Monster_2001.prefab.json", R"({"name": "Monster_2001", "components": [
        {"type": "UnitInfo", "fields": {"UnitID": 2001, "ActionID": 9}},
        {"type": "Animator", "fields": {"controller": "Animators/Monster_2001"}}]})");
    // ActionID 9 takes the template away from action data 2001, so the missing D0000 no longer
    // matters. No source here has the ID 9, and that is not an error either.
    report = Build(root / "src", root / "out");
    EXPECT_TRUE(report.errors.empty()) << report.errors.front();

    // Without ActionID the template belongs to 2001 again, but now the controller itself is
    // missing. The single error is laid on the template that names it, not on each action without
    // a state.
    Write("src/resources/Monster_2001.prefab.json", R"({"name": "Monster_2001", "components": [
        {"type": "UnitInfo", "fields": {"UnitID": 2001}},
        {"type": "Animator", "fields": {"controller": "Animators/Nope"}}]})");
    // The output directory still holds the files of the successful build before, so the absence of
    // Action_2001.bytes cannot be checked after this one.
    report = Build(root / "src", root / "out");
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_NE(
        report.errors[0].find("Monster_2001.prefab.json: Animator.controller: no controller Animators/Nope"),
        std::string::npos)
        << report.errors[0];
}

}  // namespace
