// Hiding in grass and being seen: five times a second the hero's client decides whether the hero
// stands in grass and whether an enemy is close enough to see it anyway, and fades the grass around
// it; each shot, skill use and hit shows the hero for a second. The unit state stream carries the
// three flags to the other clients. The same step pulls the pickups in reach toward the hero.
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"
#include "src/core/ColorHelper.h"
#include "src/core/LayerMaskHelper.h"
#include "src/units/LocalPlayer.h"
#include "src/units/LocalPlayerHooks.h"
#include "src/units/UnitInfo.h"

namespace game {
namespace {

constexpr float kGrassReach = 10;  // grass and enemies farther away are not looked at
constexpr float kInGrass = 1;
constexpr float kSeeThrough = 3;  // grass this close fades; an enemy this close sees the hero
constexpr float kFadeSeconds = 0.2f;
constexpr float kAppearedSeconds = 1;

engine::LayerMask MaskOf(int mask) {
    return engine::LayerMask(static_cast<std::uint32_t>(mask));
}

}  // namespace

void LocalPlayer::RepeatingUpdate() {
    CheckRandomBuff();
    CheckGrass();
    Player::RepeatingUpdate();
}

void LocalPlayer::CheckRandomBuff() {
    engine::Transform* transform = Transform();
    if (Dead() || !transform) return;
    const float radius = static_cast<float>(GetAttrib(EPA::MAGNET_SCALE)) * 0.001f;
    const auto colliders = engine::Physics::OverlapSphere(
        transform->position(), radius, MaskOf(LayerMaskHelper::GetLayerMask({"RandomBuff"})));
    for (engine::Collider* collider : colliders)
        LocalPlayerHooks::TakePickup()(collider->gameObject(), *this);
}

void LocalPlayer::CheckGrass() {
    engine::Transform* transform = Transform();
    const game::UnitInfo* self = UnitInfo();
    if (Dead() || !transform || !self) return;
    IsObserved = false;
    IsGrass = false;
    const engine::Vector3 p = transform->position();
    const auto colliders = engine::Physics::OverlapSphere(
        p, kGrassReach, MaskOf(LayerMaskHelper::GetLayerMask({"Unit", "Grass"})));
    for (engine::Collider* collider : colliders) {
        engine::GameObject& object = collider->gameObject();
        if (LayerMaskHelper::CompareLayer(object.layer(), LayerMaskHelper::GrassLayerMask())) {
            const float d = engine::Vector3::Distance(object.transform().position(), p);
            if (d < kInGrass) IsGrass = true;
            if (auto* renderer = object.GetComponentInChildren<engine::Renderer>())
                if (auto material = renderer->material())
                    engine::Tweens::MaterialColor(
                        material, "_Color",
                        d < kSeeThrough ? ColorHelper::TransparentGrassColor : ColorHelper::NormalGrassColor,
                        kFadeSeconds);
        } else if (LayerMaskHelper::CompareLayer(object.layer(), LayerMaskHelper::UnitLayerMask())) {
            if (&object.transform() == transform) continue;
            const auto* info = object.GetComponent<game::UnitInfo>();
            if (!info || info->UnitCamp == self->UnitCamp) continue;
            if (engine::Vector3::Distance(object.transform().position(), p) < kSeeThrough) IsObserved = true;
        }
    }
}

void LocalPlayer::CheckAppeared() {
    // Shown from now until a second after the last call: a new call stops the running timer
    // without its end and starts another.
    engine::Tweens::Kill(mTweenIDAppeared);
    IsAppeared = true;
    std::weak_ptr<Unit> self = weak_from_this();
    engine::Tweens::DelayedCall(
        kAppearedSeconds,
        [self] {
            if (auto unit = self.lock()) unit->IsAppeared = false;
        },
        true)
        ->SetId(mTweenIDAppeared);
}

void LocalPlayer::CheckAttacker(int viewId) {
    Player::CheckAttacker(viewId);
    CheckAppeared();
}

}  // namespace game
