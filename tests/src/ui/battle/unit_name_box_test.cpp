// Overhead unit boxes from their pool: the bar, the badges, the floating texts and the show time,
// and a reused box that shows nothing of its last unit.
#include <gtest/gtest.h>

#include "engine/tween/Tweens.h"
#include "src/combat/EPA.h"
#include "src/core/ColorHelper.h"
#include "src/core/SceneHelper.h"
#include "src/records/PlayerData.h"
#include "src/ui/battle/UnitNameBox.h"
#include "src/ui/battle/UnitNameBoxPoolManager.h"
#include "src/units/Player.h"
#include "tests/src/ui/battle/BattleHudFixture.h"

namespace {

using game::EInfoPopupType;
using game::UnitNameBox;

// The count is the whole number of segments in the maximum, but at least 1: 3500 / 1000 gives 3,
// 2999 / 1000 gives 2, and 999 / 1000 would give 0 and is raised to 1. A segment size of 0 also
// gives 1 and must not be divided by.
TEST(UnitNameBoxRules, SegmentMarksPerMaximum) {
    struct Case {
        int max, perSegment, marks;
    } cases[] = {{3500, 1000, 3}, {999, 1000, 1},  {0, 1000, 1},
                 {2000, 1000, 2}, {2999, 1000, 2}, {500, 0, 1}};
    for (const Case& c : cases) EXPECT_EQ(UnitNameBox::Segments(c.max, c.perSegment), c.marks) << c.max;
}

// Numbers are written as one style tag per digit, with a prefix that depends on the type: 45
// becomes tags 4 and 5 for plain damage, while 30 as recovery becomes Add_3 and Add_0. The sign is
// dropped, and zero damage gives no text. The two word popups ignore the number, and types without
// a text give an empty string, even a value outside the enum.
TEST(UnitNameBoxRules, PopupTexts) {
    struct Case {
        EInfoPopupType type;
        int num;
        const char* text;
    } cases[] = {
        {EInfoPopupType::PLAYER_DAMAGE, 45, "<style=4><style=5>"},
        {EInfoPopupType::PLAYER_DAMAGE, -7, "<style=7>"},
        {EInfoPopupType::PLAYER_DAMAGE, 0, ""},
        {EInfoPopupType::PLAYER_CRITDAMAGE, 123, "<style=Crit_1><style=Crit_2><style=Crit_3>"},
        {EInfoPopupType::PLAYER_RECOVERY, 30, "<style=Add_3><style=Add_0>"},
        {EInfoPopupType::PLAYER_GOD, 0, "无敌"},
        {EInfoPopupType::PLAYER_DODGE, 99, "闪避"},
        {EInfoPopupType::NONE, 5, ""},
        {static_cast<EInfoPopupType>(9), 5, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(UnitNameBox::PopupText(c.type, c.num), c.text) << c.num;
}

class UnitBoxes : public tumbleroo::test::BattleHudFixture {
protected:
    // Spawning is asynchronous, so this runs frames until the box is there and then two more. The
    // box stays the pool's; the reference is only borrowed. EXPECT is used because the ASSERT
    // macros cannot stand in a function that returns a value.
    UnitNameBox& Borrow(const std::shared_ptr<game::Unit>& owner, engine::GameObject& object) {
        auto task = game::UnitNameBoxPoolManager::Instance().Spawn(&object.transform(), owner);
        EXPECT_TRUE(Until([&] { return task.IsDone(); }));
        EXPECT_TRUE(task.Result());
        Frames(2);
        return *task.Result();
    }
    // Looks at the whole chain of parents, so a badge under a hidden "Root/Active" counts as not
    // shown. A path that does not exist also reads as not shown.
    static bool Shown(UnitNameBox& box, const char* path) {
        engine::Transform* t = box.transform().Find(path);
        return t && t->gameObject().activeInHierarchy();
    }
    // The floating texts of the box (children of the box object besides "Root") that show.
    static std::vector<engine::Text*> Flying(UnitNameBox& box) {
        std::vector<engine::Text*> out;
        for (engine::Transform* child : box.transform().children())
            if (auto* text = child->gameObject().GetComponent<engine::Text>();
                text && child->gameObject().activeSelf())
                out.push_back(text);
        return out;
    }
};

TEST_F(UnitBoxes, TheBarIsCutIntoSegmentsAndColouredByCamp) {
    hero->IsVisible = true;
    UnitNameBox& box = Borrow(hero, *body);
    // 1000 / 200 makes five segments, and 450 / 1000 fills the bar to 0.45.
    box.SetHP(450, 1000);  // 200 per segment in the shipped table
    auto* fill = box.transform().Find("Root/Active/Bar/ImageFill");
    EXPECT_FLOAT_EQ(fill->gameObject().GetComponent<engine::Image>()->fillAmount(), 0.45f);
    // Only active marks count, since the bar may hold more mark objects than this maximum needs.
    int shown = 0;
    for (engine::Transform* mark : fill->children()) shown += mark->gameObject().activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 5);
    // The camp colour is checked on a segment mark, a child of the fill image, and not on the fill
    // itself.
    box.SetUnitCamp(game::EUnitCamp::ENEMY);
    EXPECT_EQ(fill->children().front()->gameObject().GetComponent<engine::Image>()->color,
              game::ColorHelper::ImageEnemyColor);
}

TEST_F(UnitBoxes, TheBoxFollowsItsUnitOnScreenAndHidesItsStateWhenTheUnitDies) {
    engine::GameObject& eye = engine::GameObject::Create("BattleCamera");
    auto& camera = eye.AddComponent<engine::Camera>();
    eye.transform().position({0, 0, -10});
    UnitNameBox& box = Borrow(hero, *body);
    // The box projects its unit through this camera, so the test hands it its own and can compute
    // the expected point with the same call.
    box.GameCamera = &camera;
    body->transform().position({2, 1, 0});
    Frame();
    EXPECT_FALSE(Shown(box, "Root/Active")) << "out of view";
    hero->IsVisible = true;
    Frame();
    EXPECT_TRUE(Shown(box, "Root/Active"));
    // Taken after the frame in which the box moved. The unit has not moved since, so both sides
    // use the same world position.
    const engine::Vector3 expected = camera.WorldToScreenPoint(body->transform().position());
    EXPECT_NEAR(box.transform().position().x, expected.x, 0.01f);
    EXPECT_NEAR(box.transform().position().y, expected.y, 0.01f);
    // Death hides only the state part of the box. "Root" stays active, so the two must not be
    // switched as one.
    hero->OnDead();
    Frame();
    EXPECT_FALSE(Shown(box, "Root/Active"));
    EXPECT_TRUE(Shown(box, "Root"));
}

TEST_F(UnitBoxes, FloatingTextsFlyOnlyOverAVisibleUnitAndComeBackOpaque) {
    UnitNameBox& box = Borrow(hero, *body);
    // A popup for an unseen unit is dropped, not kept for later: once the unit is visible, just
    // the two new texts appear.
    box.OnInfoPopup(game::ECombatResult::NORMAL, 30);
    EXPECT_TRUE(Flying(box).empty()) << "the unit is out of view";
    hero->IsVisible = true;
    // The combat result is translated to a popup type first. A critical 30 becomes the tags Crit_3
    // and Crit_0, and a dodge shows its word whatever the number is.
    box.OnInfoPopup(game::ECombatResult::CRITICAL, 30);
    box.OnInfoPopup(game::ECombatResult::DODGE, 0);
    auto flying = Flying(box);
    ASSERT_EQ(flying.size(), 2u);
    EXPECT_EQ(flying[0]->text, "<style=Crit_3><style=Crit_0>");
    EXPECT_EQ(flying[1]->text, "闪避");
    // 0.9 s is just past the life of both texts, so both are idle before the next popup asks for
    // one.
    RunTo(Now() + 0.9);
    EXPECT_TRUE(Flying(box).empty()) << "each lives 0.8 s";
    box.OnInfoPopup(EInfoPopupType::PLAYER_GOD, 0);
    flying = Flying(box);
    ASSERT_EQ(flying.size(), 1u);
    EXPECT_EQ(flying[0]->text, "无敌");
    EXPECT_EQ(flying[0]->color.a, 1) << "a reused text is opaque again";
    // Counts inactive texts as well. Three popups have flown by now but only two text objects
    // exist, so the third took one of the first two.
    std::size_t texts = 0;
    for (engine::Transform* child : box.transform().children())
        texts += child->gameObject().GetComponent<engine::Text>() ? 1 : 0;
    EXPECT_EQ(texts, 2u) << "reused from the box's own stack";
}

TEST_F(UnitBoxes, AMonsterBoxShowsForTwoSecondsAfterItsLastHit) {
    UnitNameBox& box = Borrow(hero, *body);
    // Setting a show time hides the box at once; from then on each UpdateShowTime call shows it
    // for that long.
    box.SetShowTime(2);
    EXPECT_FALSE(Shown(box, "Root"));
    box.UpdateShowTime();
    RunTo(Now() + 1.5);
    // The hits come at 0 s and 1.5 s. At 2.5 s the first timer would have run out, but the second
    // lasts until 3.5 s, so the box still shows there and is gone at 3.7 s.
    box.UpdateShowTime();
    RunTo(Now() + 1.0);
    EXPECT_TRUE(Shown(box, "Root")) << "the second hit restarted the timer";
    RunTo(Now() + 1.2);
    EXPECT_FALSE(Shown(box, "Root"));
}

TEST_F(UnitBoxes, BadgesLevelAndReload) {
    UnitNameBox& box = Borrow(hero, *body);
    box.SetStar(3);
    box.SetMvp(true);
    box.SetReload(0.5f);
    EXPECT_TRUE(Shown(box, "Root/Active/ImageStar"));
    EXPECT_EQ(box.transform()
                  .Find("Root/Active/ImageStar/TextStar")
                  ->gameObject()
                  .GetComponent<engine::Text>()
                  ->text,
              "x3");
    EXPECT_TRUE(Shown(box, "Root/Active/SliderReload"));
    // A reload value of zero means nothing is loading, so the slider disappears instead of
    // standing empty.
    box.SetReload(0);
    EXPECT_FALSE(Shown(box, "Root/Active/SliderReload"));
    box.SetLevel(20);
    // The sprite is given a few frames to arrive before it is checked.
    Frames(3);
    auto* level =
        box.transform().Find("Root/Active/Level/ImageLevel")->gameObject().GetComponent<engine::Image>();
    ASSERT_TRUE(level->sprite);
    // The sprite number is not simply the level: level 20 shows Level_16.
    EXPECT_EQ(level->sprite->name(), "Level_16");
}

TEST_F(UnitBoxes, TheEmoteBubbleFitsItsText) {
    UnitNameBox& box = Borrow(hero, *body);
    // An emote for an unseen unit is refused. A fresh one is set after the unit becomes visible,
    // so the text below can only come from the second call.
    box.SetEmo("你好");
    EXPECT_FALSE(Shown(box, "Root/Emo")) << "an unseen unit shows no emote";
    hero->IsVisible = true;
    box.SetEmo("你好呀");
    Frame();
    ASSERT_TRUE(Shown(box, "Root/Emo"));
    auto* text = box.transform().Find("Root/Emo/TextEmo")->gameObject().GetComponent<engine::Text>();
    auto* bubble =
        box.transform().Find("Root/Emo/ImageEmo")->gameObject().GetComponent<engine::RectTransform>();
    EXPECT_EQ(text->text, "你好呀");
    // The bubble is sized from the text's own preferred width plus a fixed 40, so the expected
    // value follows the font and needs no measured number here.
    EXPECT_FLOAT_EQ(bubble->sizeDelta().x, text->preferredWidth() + 40);
}

TEST_F(UnitBoxes, AReusedBoxShowsNothingOfItsLastUnit) {
    hero->IsVisible = true;
    UnitNameBox& box = Borrow(hero, *body);
    // Leaves behind as much state as possible: a name, badges, a running hide timer and a text
    // still in flight.
    box.SetName("Ann");
    box.SetStar(2);
    box.SetCrystal(4);
    box.SetMvp(true);
    box.SetLevel(3);
    box.SetShowTime(2);
    box.UpdateShowTime();
    box.OnInfoPopup(EInfoPopupType::PLAYER_DAMAGE, 12);
    game::UnitNameBoxPoolManager::Instance().Despawn(&box);
    EXPECT_FALSE(box.gameObject().activeSelf());

    engine::GameObject& other = Make("Monster_2001", {3, 0, 0});
    UnitNameBox& again = Borrow(UnitOf(other).shared_from_this(), other);
    EXPECT_EQ(&again, &box) << "the pool hands the idle box out again";
    // The emote bubble and the reload slider were not used above; they are listed because a box
    // must start without them too.
    for (const char* badge : {"Root/Active/ImageStar", "Root/Active/ImageCrystal", "Root/Active/ImageMvp",
                              "Root/Active/Level", "Root/Emo", "Root/Active/SliderReload"})
        EXPECT_FALSE(Shown(again, badge)) << badge;
    EXPECT_EQ(again.transform().Find("Root/Active/TextName")->gameObject().GetComponent<engine::Text>()->text,
              "");
    EXPECT_TRUE(Flying(again).empty());
    // The first owner's timer would have fired 2 s after its hit. Waiting 2.5 s shows that
    // despawning cancelled it; otherwise it would hide the box under its new unit.
    RunTo(Now() + 2.5);
    EXPECT_TRUE(Shown(again, "Root")) << "the last owner's hide timer is gone";
}

// A unit of the scene borrows its box at start, its hurts show on it, and despawning returns it clean.
TEST_F(UnitBoxes, AUnitInTheSceneShowsItsHurtsOnItsBoxAndReturnsItClean) {
    engine::GameObject& monster = Make("Monster_2001", {3, 0, 0});
    game::Unit& unit = UnitOf(monster);
    // The unit has no box until its asynchronous spawn is done, so code that uses the box has to
    // allow for null.
    ASSERT_TRUE(Until([&] { return unit.UnitNameBox() != nullptr; }));
    // The unit hands out its box through a base type. Casting to a reference throws if the box is
    // of another type, which fails the test.
    auto& box = dynamic_cast<UnitNameBox&>(*unit.UnitNameBox());
    EXPECT_EQ(box.Target.Get(), monster.transform().Find(game::Unit::kBoxAnchor));
    EXPECT_EQ(box.transform().Find("Root/Active/TextName")->gameObject().GetComponent<engine::Text>()->text,
              unit.UnitBase()->Name);
    EXPECT_FALSE(Shown(box, "Root")) << "a monster's box waits for a hit";

    unit.IsVisible = true;
    const int max = unit.GetAttrib(game::EPA::HP_MAX);
    // A hurt of a quarter of the maximum goes through the same call that network hurts use, so it
    // has to reach health, bar and popup together.
    monster.GetComponent<game::UnitInfo>()->RPCHurt(
        engine::Variant(0), engine::Variant(static_cast<int>(game::ECombatResult::NORMAL)),
        engine::Variant(max / 4), engine::Variant());
    EXPECT_TRUE(Shown(box, "Root"));
    auto* fill =
        box.transform().Find("Root/Active/Bar/ImageFill")->gameObject().GetComponent<engine::Image>();
    // The expected fill is read back from the unit, so the test does not depend on how the hurt is
    // turned into lost health.
    EXPECT_FLOAT_EQ(fill->fillAmount(),
                    static_cast<float>(unit.GetAttrib(game::EPA::HP_CURRENT)) / static_cast<float>(max));
    // Without this the comparison above would also pass if the hurt had changed nothing and both
    // sides were 1.
    EXPECT_LT(fill->fillAmount(), 1.0f);
    auto flying = Flying(box);
    ASSERT_EQ(flying.size(), 1u);
    EXPECT_EQ(flying[0]->text, UnitNameBox::PopupText(EInfoPopupType::PLAYER_DAMAGE, max / 4));
    unit.InfoPopup(EInfoPopupType::PLAYER_RECOVERY, 5);
    // No time has passed since the hurt, so its text is still flying beside the new one.
    EXPECT_EQ(Flying(box).size(), 2u);

    // Deactivating the object is enough to return the box. The links must be cut on both sides,
    // the unit's pointer as well as the box's Target and Owner, or a later user of the box would
    // still be tied to this monster.
    monster.SetActive(false);
    EXPECT_EQ(unit.UnitNameBox(), nullptr);
    EXPECT_FALSE(box.gameObject().activeSelf());
    EXPECT_FALSE(box.Target);
    EXPECT_TRUE(box.Owner.expired());
    // The next unit of the scene takes the same box, and nothing of the monster shows on it.
    engine::GameObject& next = Make("Monster_2002", {-3, 0, 0});
    ASSERT_TRUE(Until([&] { return UnitOf(next).UnitNameBox() != nullptr; }));
    EXPECT_EQ(UnitOf(next).UnitNameBox(), &box);
    EXPECT_EQ(box.transform().Find("Root/Active/TextName")->gameObject().GetComponent<engine::Text>()->text,
              UnitOf(next).UnitBase()->Name);
    // The next monster's box waits for a hit again: the visible state won by the first monster's
    // hurt must not carry over.
    EXPECT_FALSE(Shown(box, "Root"));
    EXPECT_TRUE(Flying(box).empty());
}

// The scoreboard's leader wears the MVP badge over its hero, checked once a second.
TEST_F(UnitBoxes, TheScoreboardLeadersHeroWearsTheMvpBadge) {
    engine::GameObject& object = Make("Hero_1001", {3, 0, 0});
    auto& player = dynamic_cast<game::Player&>(UnitOf(object));
    ASSERT_TRUE(Until([&] { return player.UnitNameBox() != nullptr; }));
    auto& box = dynamic_cast<UnitNameBox&>(*player.UnitNameBox());
    auto data = std::make_shared<game::PlayerData>();
    data->Account = "ann";
    // The hero is matched to the standings by Account, so the data must be set before the badge
    // can appear.
    player.PlayerData(data);
    game::RankData leader, second;
    leader.Account = "bob";
    second.Account = "ann";
    // The first entry counts as the leader. The list is written directly here, without a room to
    // rebuild it from.
    game::SceneHelper::RankDataList() = {leader, second};
    // With one check per second, 1.5 s is long enough for at least one to see the new list.
    RunTo(Now() + 1.5);
    EXPECT_FALSE(Shown(box, "Root/Active/ImageMvp")) << "bob leads";
    game::SceneHelper::RankDataList() = {second, leader};
    RunTo(Now() + 1.5);
    EXPECT_TRUE(Shown(box, "Root/Active/ImageMvp")) << "ann leads";
}

TEST_F(UnitBoxes, BoxesOfAClearedSceneAreNotPooledAgain) {
    UnitNameBox& box = Borrow(hero, *body);
    // A Ref does not keep its object alive and turns false once the object is destroyed, which
    // makes it possible to ask about the box afterwards.
    engine::Ref<UnitNameBox> kept(&box);
    auto& pool = game::UnitNameBoxPoolManager::Instance();
    pool.Clear();
    // Clear has already given the box up. Putting it back on the idle list now would hand a
    // destroyed object to the next borrower.
    pool.Despawn(&box);  // the unit despawns on its way out with the scene
    EXPECT_EQ(pool.IdleCount(), 0u);
    Frame();
    EXPECT_FALSE(kept);
    // The pool must still work after Clear, and Borrow itself checks that a box arrives.
    UnitNameBox& fresh = Borrow(hero, *body);
    EXPECT_NE(&fresh, nullptr);
}

}  // namespace
