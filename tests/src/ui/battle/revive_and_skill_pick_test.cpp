// The revive countdown and the level-up skill pick.
#include <gtest/gtest.h>

#include "src/core/SceneHelper.h"
#include "src/ui/battle/FightRandomSkillWnd.h"
#include "src/ui/battle/FightReviveWnd.h"
#include "tests/src/ui/battle/BattleHudFixture.h"

namespace {

using game::FightRandomSkillWnd;
using game::FightReviveWnd;
using game::Window;

class LifeWindows : public tumbleroo::test::BattleHudFixture {
protected:
    // Opening a window takes several frames, so frames are run until the task is done and the
    // window can be used.
    template <class T>
    T& OpenNow() {
        auto task = Window<T>::Open();
        EXPECT_TRUE(Until([&] { return task.IsDone(); }));
        EXPECT_TRUE(task.Result());
        return *task.Result();
    }
    static std::string TextOf(engine::Component& wnd, const char* path) {
        engine::Transform* t = wnd.transform().Find(path);
        auto* text = t ? t->gameObject().GetComponent<engine::Text>() : nullptr;
        return text ? text->text : "<none>";
    }
};

TEST_F(LifeWindows, DeathCountsDownAndRevivesAtTheEnd) {
    // The row is set before the window opens, because the countdown takes its length from
    // RevivalTime.
    game::LevelSetup row;
    row.RevivalTime = 8;
    game::SceneHelper::CurrentScene(row);
    hero->OnDead();
    FightReviveWnd& wnd = OpenNow<FightReviveWnd>();
    EXPECT_EQ(wnd.ReviveTime(), 8);
    Frame();
    EXPECT_EQ(TextOf(wnd, "Root/TextDesc"), "你阵亡了") << "outside an online mode the template's line stays";
    std::vector<std::string> seen;
    const double start = Now();
    // The 10 s bound ends the loop if the window never closes; the time check below then fails.
    while (Window<FightReviveWnd>::Exist() && Now() - start < 10) {
        std::string text = TextOf(wnd, "Root/TextTime");
        // Many frames show the same second, so only changes are recorded.
        if (seen.empty() || seen.back() != text) seen.push_back(text);
        Frame();
    }
    // The seconds are rounded up: "8" stands during the first second and "1" during the last, and
    // the window is gone before a "0" could show.
    EXPECT_EQ(seen, (std::vector<std::string>{"8", "7", "6", "5", "4", "3", "2", "1"}))
        << "whole seconds left, linear";
    EXPECT_NEAR(Now() - start, 8, 0.1);
    EXPECT_EQ(hero->calls, (std::vector<std::string>{"OnRevive"}));
    EXPECT_FALSE(hero->Dead());
}

TEST_F(LifeWindows, ClosingTheCountdownOtherwiseRevivesNobody) {
    game::LevelSetup row;
    row.RevivalTime = 3;
    game::SceneHelper::CurrentScene(row);
    OpenNow<FightReviveWnd>();
    Frames(5);
    Window<FightReviveWnd>::Close();
    // Runs past the full 3 s, so a countdown still going after its window closed would be caught
    // reviving the hero.
    RunTo(Now() + 4);
    EXPECT_TRUE(hero->calls.empty());
}

TEST_F(LifeWindows, TheCauseOfDeath) {
    EXPECT_EQ(FightReviveWnd::Cause(*hero), "") << "no attacker, no air raid: the template's line";
    // The hero still has no attacker here, so the air raid flag alone has to be enough to change
    // the line.
    hero->IsBombing = true;
    EXPECT_EQ(FightReviveWnd::Cause(*hero), "你被<color=#FF0000FF>轰炸区</color>炸死了");
    EXPECT_EQ(FightReviveWnd::KilledBy("Bo"), "你被<color=#FF0000FF>Bo</color>击杀了");
}

TEST_F(LifeWindows, EachLevelUpOffersThreeSkillsAndAPickApplies) {
    FightRandomSkillWnd& wnd = OpenNow<FightRandomSkillWnd>();
    Frames(2);
    engine::GameObject& grid = wnd.transform().Find("Root/Grid")->gameObject();
    EXPECT_FALSE(grid.activeSelf());

    // Two points at once check that they add up and are spent one pick at a time, with the grid
    // staying open in between.
    wnd.AddSkillPoint();
    wnd.AddSkillPoint();
    Frames(30);
    EXPECT_TRUE(grid.activeSelf());
    EXPECT_EQ(wnd.SkillPoint(), 2);
    // Kept so that the later offers can be compared with the skill that is about to be picked.
    const std::string first = TextOf(wnd, "Root/Grid/Item0/TextName");
    ASSERT_NE(first, "");
    EXPECT_NE(TextOf(wnd, "Root/Grid/Item1/TextName"), first);

    ASSERT_TRUE(engine::ui::Click(world, "FightRandomSkillWnd/Root/Grid/Item0"));
    EXPECT_EQ(wnd.SkillPoint(), 1);
    Frames(2);
    engine::ui::Click(world, "FightRandomSkillWnd/Root/Grid/Item0");
    EXPECT_EQ(wnd.SkillPoint(), 1) << "a tap within 0.5 s of a pick does nothing";
    EXPECT_TRUE(grid.activeSelf()) << "fresh offers for the second point";
    EXPECT_NE(TextOf(wnd, "Root/Grid/Item0/TextName"), first) << "the picked skill is held now";

    // 0.6 s takes the test past the 0.5 s pause, so this tap counts and spends the last point,
    // which hides the grid.
    RunTo(Now() + 0.6);
    engine::ui::Click(world, "FightRandomSkillWnd/Root/Grid/Item1");
    EXPECT_EQ(wnd.SkillPoint(), 0);
    EXPECT_FALSE(grid.activeSelf());
    int held = 0;
    // Items also lists skills at level 0, so only those above 0 count as held. Two picks must give
    // two different skills.
    for (const auto& [id, item] : hero->SkillPackage().Items) held += item.Level > 0 ? 1 : 0;
    EXPECT_EQ(held, 2);
}

}  // namespace
