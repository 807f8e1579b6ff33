/*
 * Checks tween components on a small object tree by stepping the fixture's clock and reading back
 * alpha, position and the active flag. The fields are set after AddComponent, so Restart has to
 * follow them before time runs. One test replays a parent and its child together, the other
 * follows a delay, a fade and the switch-off that ends it.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/support/WorldFixture.h"

using namespace engine;

namespace {

class TweenAnimationTest : public tumbleroo::test::WorldFixture {};

TEST_F(TweenAnimationTest, PlaysByItselfAndRestartReplaysFromTheStart) {
    GameObject& tip = GameObject::Create("ItemControl");
    auto& group = tip.AddComponent<CanvasGroup>();
    GameObject& child = GameObject::Create("Text");
    child.transform().SetParent(&tip.transform());
    auto& fade = tip.AddComponent<TweenAnimation>();  // autoPlay: fades the group out
    fade.kind = TweenKind::Fade;
    fade.toFloat = 0;
    fade.duration = 0.5f;
    fade.ease = Ease::Linear;
    fade.Restart();  // fields set after AddComponent: replay with them
    auto& move = child.AddComponent<TweenAnimation>();
    move.kind = TweenKind::LocalMove;
    move.useFrom = true;
    move.fromVector = {0, -50, 0};
    move.toVector = {0, 0, 0};
    move.duration = 0.5f;
    move.id = "tip";
    move.Restart();
    // With useFrom set, Restart puts the child at fromVector at once, before a frame has run.
    EXPECT_EQ(child.transform().localPosition(), Vector3(0, -50, 0));
    Run(1);
    EXPECT_FLOAT_EQ(group.alpha(), 0);
    EXPECT_EQ(child.transform().localPosition(), Vector3::Zero());

    TweenAnimation::RestartAll(tip);
    EXPECT_FLOAT_EQ(group.alpha(), 1);  // back at its start at once
    EXPECT_EQ(child.transform().localPosition(), Vector3(0, -50, 0));
    // Half of the 0.5 s linear fade from 1 to 0 leaves alpha at 0.5.
    Run(0.25);
    EXPECT_NEAR(group.alpha(), 0.5f, 1e-3);
    // Only the move carries this id, so the child stops where it is while the fade on the parent
    // runs on to 0.
    Tweens::Kill("tip");
    Vector3 stopped = child.transform().localPosition();
    Run(0.5);
    EXPECT_EQ(child.transform().localPosition(), stopped);
    EXPECT_FLOAT_EQ(group.alpha(), 0);

    // Inactive parts are not replayed.
    child.SetActive(false);
    TweenAnimation::RestartAll(tip);
    EXPECT_EQ(child.transform().localPosition(), stopped);
}

TEST_F(TweenAnimationTest, DeactivatesItsObjectWhenDoneIfAsked) {
    GameObject& banner = GameObject::Create("Banner");
    banner.AddComponent<CanvasGroup>();
    auto& fade = banner.AddComponent<TweenAnimation>();
    fade.toFloat = 0;
    fade.duration = 0.2f;
    fade.delay = 0.3f;
    fade.deactivateOnComplete = true;
    fade.Restart();
    // Delay and fade take 0.3 + 0.2 = 0.5 s, so the object is still active at 0.4 s and inactive
    // by 0.6 s.
    Run(0.4);
    EXPECT_TRUE(banner.activeSelf());
    Run(0.2);
    EXPECT_FALSE(banner.activeSelf());
}

}  // namespace
