/*
 * Draws debug shapes for a unit's capsule and for attack volumes, each behind a switch kept in the
 * stored settings. ShowBound and ShowAttack work alike: they destroy the shape from the previous
 * call, check the switch, measure the collider and attach a scaled template as a child. The caller
 * keeps the returned pointer and passes it back next time; after a call the old pointer must no
 * longer be used.
 */
#include "src/combat/ActionHelper.h"

#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Settings.h"
#include "src/combat/CombatUnit.h"

namespace game {
namespace {

constexpr const char* kBoundKey = "ShowBoundFrame";
constexpr const char* kAttackKey = "ShowAttackFrame";

engine::Settings& Stored() {
    return engine::World::Current().Get<engine::Settings>();
}

// Destroys through the object's own world; null is accepted, so a first call needs no previous
// shape.
void Drop(engine::GameObject* object) {
    if (object) object->GetWorld().Destroy(object);
}

// The shape template under `parent` at the local pose; none (logged) without its template.
engine::GameObject* Attach(const char* name, engine::Transform& parent, engine::Vector3 position,
                           engine::Vector3 scale) {
    auto tmpl = engine::World::Current().Get<engine::Resources>().Load<engine::ObjectTemplate>(name);
    if (!tmpl) {
        engine::Log::Warning("ActionHelper: no template {0}", name);
        return nullptr;
    }
    engine::GameObject* shape = engine::Instantiate(*tmpl, parent.position(), parent.rotation());
    if (!shape) return nullptr;
    engine::Transform& t = shape->transform();
    // Parent first, then the local pose: the values below are relative to the new parent, so the
    // shape follows it from then on.
    t.SetParent(&parent);
    t.localPosition(position);
    t.localRotation(engine::Quaternion::Identity());
    t.localScale(scale);
    return shape;
}

}  // namespace

bool ActionHelper::ShowBoundFrame() {
    // Only a stored 1 counts as on; any other number reads as off.
    return Stored().GetInt(kBoundKey) == 1;
}
void ActionHelper::ShowBoundFrame(bool value) {
    Stored().SetInt(kBoundKey, value ? 1 : 0);
}
bool ActionHelper::ShowAttackFrame() {
    return Stored().GetInt(kAttackKey) == 1;
}
void ActionHelper::ShowAttackFrame(bool value) {
    Stored().SetInt(kAttackKey, value ? 1 : 0);
}

engine::GameObject* ActionHelper::ShowBound(const CombatUnit& owner, engine::GameObject* frame) {
    // Done before the switch is read, so turning the switch off removes the shape at the next
    // call.
    Drop(frame);
    if (!ShowBoundFrame()) return nullptr;
    engine::GameObject* object = owner.SceneObject();
    if (!object) return nullptr;
    const auto* capsule = object->GetComponent<engine::CapsuleCollider>();
    const float h = capsule ? capsule->height() : 0.0f;
    const float r = capsule ? capsule->radius() : 0.0f;
    // Raised by half the height so that the shape stands on the unit's origin. Height 1.8 and
    // radius 0.4 give a centre at 0.9 and a scale of (0.8, 1.8, 0.8); without a capsule all sizes
    // are 0.
    return Attach("BoundingShow", object->transform(), {0, h / 2, 0}, {2 * r, h, 2 * r});
}

// Shifts the sphere's centre by one radius along the anchor's axis: Before with radius 0.5 gives
// (0, 0, -0.5). Center and values outside the enum give no shift.
engine::Vector3 ActionHelper::SphereOffset(Data::EHitDefnitionAnchor anchor, float radius) {
    switch (anchor) {
        case Data::EHitDefnitionAnchor::Before:
            return {0, 0, -radius};
        case Data::EHitDefnitionAnchor::Center:
            return {};
        case Data::EHitDefnitionAnchor::After:
            return {0, 0, radius};
        case Data::EHitDefnitionAnchor::Top:
            return {0, -radius, 0};
        case Data::EHitDefnitionAnchor::Down:
            return {0, radius, 0};
    }
    return {};
}

engine::GameObject* ActionHelper::ShowAttack(engine::Collider& collider, engine::GameObject* previous,
                                             const Data::AttackDef& data) {
    Drop(previous);
    if (!ShowAttackFrame()) return nullptr;
    engine::Transform& parent = collider.transform();
    if (data.FramType == Data::EHitDefnitionFrame::Sphere) {
        // The frame type comes from the data and the collider from the caller; if the two
        // disagree, nothing is drawn.
        auto* sphere = dynamic_cast<engine::SphereCollider*>(&collider);
        if (!sphere) return nullptr;
        const float r = sphere->radius();
        // Scaled by the diameter, so radius 0.5 gives scale 1.
        return Attach("HitDefinitionSphereShow", parent, SphereOffset(data.AnchorType, r),
                      engine::Vector3::One() * (2 * r));
    }
    if (data.FramType == Data::EHitDefnitionFrame::Cube) {
        auto* box = dynamic_cast<engine::BoxCollider*>(&collider);
        if (!box) return nullptr;
        // The volume sets its box's centre by its anchor: the debug box sits on that centre.
        return Attach("HitDefinitionCubeShow", parent, box->center(), box->size());
    }
    // The previous drawing is already on its way out: handing it back would keep a dying object.
    return nullptr;
}

}  // namespace game
