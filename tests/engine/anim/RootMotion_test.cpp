#include <gmock/gmock.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "tests/engine/anim/AnimatorFixture.h"

namespace tumbleroo::test {
namespace {

using engine::Vector3;

// A capsule unit on the ground of an arena, facing +x, with a wall across its way at x = 5.
class AnimatorRootMotion : public AnimatorFixture {
protected:
    AnimatorRootMotion() {
        Scenery("Ground", {0, -0.5f, 0}, {40, 1, 40}, "Ground");
        Scenery("Wall", {5.5f, 1, 0}, {1, 2, 10}, "Obstruct");
        engine::GameObject& go = engine::GameObject::Create("Unit");
        go.layer(engine::LayerMask::NameToLayer("Unit"));
        go.transform().eulerAngles({0, 90, 0});
        auto& capsule = go.AddComponent<engine::CapsuleCollider>();
        capsule.center({0, 1, 0});
        capsule.friction(0);  // units slide on a frictionless material: only root motion moves them
        body = &go.AddComponent<engine::Rigidbody>();
        body->freezeRotation(true);
        animator = &go.AddComponent<engine::Animator>();
        animator->runtimeAnimatorController(Controller());
        animator->applyRootMotion(true);
        animator->SetBool("Move", true);
        unit = &go;
    }
    static void Scenery(const char* name, Vector3 p, Vector3 size, const char* layer) {
        engine::GameObject& go = engine::GameObject::Create(name);
        go.transform().position(p);
        go.layer(engine::LayerMask::NameToLayer(layer));
        auto& box = go.AddComponent<engine::BoxCollider>();
        box.size(size);
        box.friction(0);  // the velocity is set once a frame; friction would eat it between steps
    }
    engine::GameObject* unit;
    engine::Rigidbody* body;
    engine::Animator* animator;
};

TEST_F(AnimatorRootMotion, RunMovesTheCapsuleAlongTheGroundUntilTheWall) {
    animator->Play("Run", 0, 0);
    Seconds(1);
    Vector3 p = unit->transform().position();
    // 2 m/s along the unit's forward, which is +x; the first frame's physics ran before the animator.
    EXPECT_NEAR(p.x, 1.9f, 0.05f);
    EXPECT_NEAR(p.z, 0, 1e-3f);
    EXPECT_NEAR(p.y, 0, 0.05f);  // standing on the ground, not sinking
    EXPECT_NEAR(body->velocity().x, 2.0f, 1e-3f);
    EXPECT_NEAR(animator->velocity().x, 2.0f, 1e-4f);

    Seconds(3);
    EXPECT_NEAR(unit->transform().position().x, 4.5f, 0.05f);  // the wall's face minus the radius
    EXPECT_NEAR(unit->transform().position().z, 0, 1e-3f);
}

TEST_F(AnimatorRootMotion, OffOrStandingMovesNothingAndSpeedScalesTheMotion) {
    animator->Play("Run", 0, 0);
    animator->applyRootMotion(false);
    Seconds(0.5);
    EXPECT_NEAR(unit->transform().position().x, 0, 1e-3f);
    EXPECT_EQ(animator->velocity(), Vector3::Zero());

    animator->applyRootMotion(true);
    animator->SetFloat("MoveSpeed", 0.5f);
    Seconds(0.1);
    EXPECT_NEAR(body->velocity().x, 1.0f, 1e-3f);
    animator->Play("Dead", 0, 0.99f);  // a one-shot that ends holds still
    Seconds(0.1);
    EXPECT_EQ(animator->velocity(), Vector3::Zero());
}

TEST_F(AnimatorRootMotion, BlendOfTwoParametersMixesTheMotionsAndTurns) {
    animator->Play("Strafe", 0, 0);
    animator->SetFloat("VelocityX", 1);
    Seconds(0.1);
    // Local +x of a unit facing +x is world -z.
    EXPECT_NEAR(animator->velocity().z, -3.0f, 1e-3f);
    EXPECT_NEAR(animator->velocity().x, 0, 1e-3f);

    animator->SetFloat("VelocityX", 0.5f);
    animator->SetFloat("VelocityZ", 0.5f);
    float yawBefore = unit->transform().eulerAngles().y;
    Seconds(0.5);
    Vector3 v = animator->velocity();
    EXPECT_GT(v.Magnitude(), 1.0f);
    EXPECT_LT(v.Magnitude(), 3.0f);
    EXPECT_GT(unit->transform().eulerAngles().y, yawBefore + 5);  // part of the 90 degrees a second
}

}  // namespace
}  // namespace tumbleroo::test
