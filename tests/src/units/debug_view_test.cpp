// The stored debug switches show a unit's bounds and an attack's volume as shapes attached to them.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Settings.h"
#include "src/combat/ActionHelper.h"
#include "tests/src/units/UnitFixture.h"

namespace {

using engine::Vector3;
using game::ActionHelper;
namespace Data = game::Data;

// The switches live in the settings of the mounted world, and ActionHelper reads them each time a
// shape is asked for. The tests check a shape by its parent and its local transform, which do not
// depend on where the body stands.
class DebugView : public tumbleroo::test::UnitFixture {
protected:
    DebugView() { Mount(); }
    static bool Near(Vector3 a, Vector3 b) { return Vector3::Distance(a, b) < 1e-5f; }
};

TEST_F(DebugView, BoundsFollowTheSwitchAndTheCapsule) {
    engine::GameObject& monster = Make("Monster_2001");
    engine::GameObject& old = engine::GameObject::Create("Old");
    // The Ref turns false once the object is destroyed, whereas the raw pointer could not be
    // tested after that.
    engine::Ref<engine::GameObject> oldRef(&old);
    // Nothing stored: the old frame goes and nothing is drawn.
    EXPECT_EQ(ActionHelper::ShowBound(UnitOf(monster), &old), nullptr);
    // The removal is looked for after a frame has run, not straight after the call.
    Frame();
    EXPECT_FALSE(oldRef);

    // A stored 2 counts as off and switching on stores 1, so the switch is not a plain test for
    // non-zero.
    world.Get<engine::Settings>().SetInt("ShowBoundFrame", 2);
    EXPECT_FALSE(ActionHelper::ShowBoundFrame());
    ActionHelper::ShowBoundFrame(true);
    EXPECT_EQ(world.Get<engine::Settings>().GetInt("ShowBoundFrame"), 1);
    auto* capsule = monster.GetComponent<engine::CapsuleCollider>();
    capsule->height(2);
    capsule->radius(0.5f);
    engine::GameObject* frame = ActionHelper::ShowBound(UnitOf(monster), nullptr);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->transform().parent(), &monster.transform());
    EXPECT_TRUE(Near(frame->transform().localPosition(), {0, 1, 0}));
    // The width is twice the radius, 2 * 0.5 = 1, on x and z, and the capsule's height of 2 is the
    // scale on y.
    EXPECT_TRUE(Near(frame->transform().localScale(), {1, 2, 1}));

    // With the switch on, a unit shows its bounds from its set-up.
    engine::GameObject& next = Make("Monster_2002", {5, 0, 0});
    // The set-up of the new unit runs within these frames and adds the BoundingShow child without
    // a call to ShowBound from here.
    Frames(2);
    EXPECT_NE(next.transform().Find("BoundingShow"), nullptr);
}

TEST_F(DebugView, AttackShapesSitOnTheirVolumes) {
    engine::GameObject& volume = engine::GameObject::Create("HitDefinitionSphere");
    auto& sphere = volume.AddComponent<engine::SphereCollider>();
    sphere.radius(0.5f);
    Data::AttackDef attack;
    attack.FramType = Data::EHitDefnitionFrame::Sphere;
    attack.AnchorType = Data::EHitDefnitionAnchor::After;
    EXPECT_EQ(ActionHelper::ShowAttack(sphere, nullptr, attack), nullptr);  // switch off

    ActionHelper::ShowAttackFrame(true);
    engine::GameObject* shown = ActionHelper::ShowAttack(sphere, nullptr, attack);
    ASSERT_NE(shown, nullptr);
    // The After anchor moves the sphere forward by its radius of 0.5, and the scale checked next
    // is its diameter, 2 * 0.5 = 1.
    EXPECT_TRUE(Near(shown->transform().localPosition(), {0, 0, 0.5f}));
    EXPECT_TRUE(Near(shown->transform().localScale(), {1, 1, 1}));
    // The offset is as long as the radius passed in, here 2, and the anchor picks its axis and
    // sign. Top gives -y and Down gives +y, so the signs must not be swapped to suit the names.
    struct Case {
        Data::EHitDefnitionAnchor anchor;
        Vector3 offset;
    } anchors[] = {{Data::EHitDefnitionAnchor::Before, {0, 0, -2}},
                   {Data::EHitDefnitionAnchor::Center, {}},
                   {Data::EHitDefnitionAnchor::After, {0, 0, 2}},
                   {Data::EHitDefnitionAnchor::Top, {0, -2, 0}},
                   {Data::EHitDefnitionAnchor::Down, {0, 2, 0}}};
    for (const Case& c : anchors) EXPECT_TRUE(Near(ActionHelper::SphereOffset(c.anchor, 2), c.offset));

    // A box volume's shape sits on its box, wherever the anchor put the box.
    engine::GameObject& cube = engine::GameObject::Create("HitDefinitionCube");
    auto& box = cube.AddComponent<engine::BoxCollider>();
    // The three sizes differ, so a shape with two axes exchanged would fail the scale check below.
    box.size({1, 0.8f, 1.4f});
    box.center({0, 0, -0.7f});
    attack.FramType = Data::EHitDefnitionFrame::Cube;
    attack.AnchorType = Data::EHitDefnitionAnchor::Before;
    // The sphere's drawing is handed in as the previous one, yet the new shape hangs on the cube
    // that owns the collider passed in.
    engine::GameObject* boxShown = ActionHelper::ShowAttack(box, shown, attack);
    ASSERT_NE(boxShown, nullptr);
    EXPECT_EQ(boxShown->transform().parent(), &cube.transform());
    // The box's own centre already holds the shift of half its depth, 1.4 / 2 = 0.7. Adding the
    // Before anchor again would put the shape at -1.4.
    EXPECT_TRUE(Near(boxShown->transform().localPosition(), {0, 0, -0.7f}));
    EXPECT_TRUE(Near(boxShown->transform().localScale(), {1, 0.8f, 1.4f}));
    // A shape the collider does not have draws nothing, and the previous drawing is gone.
    attack.FramType = Data::EHitDefnitionFrame::Sphere;
    // Watches the box's drawing, because the refused call below must still remove the drawing it
    // was given.
    engine::Ref<engine::GameObject> previous(boxShown);
    EXPECT_EQ(ActionHelper::ShowAttack(box, boxShown, attack), nullptr);
    Frame();
    EXPECT_FALSE(previous);
}

}  // namespace
