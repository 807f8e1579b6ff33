/*
 * Keeps a pet near its hero, on this client alone. Bind names the hero, places the pet beside it
 * and lets FrameStep start working. Each frame then picks by distance between teleporting,
 * running, walking and standing, and removes the pet once its hero is gone. Only Reset writes the
 * position here; the other cases set the gait and the heading. RepeatingUpdate matches the pet's
 * visibility to how well the hero is hidden.
 */
#include "src/units/Pet.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "src/core/ColorHelper.h"
#include "src/core/LevelHooks.h"
#include "src/units/UnitInfo.h"
#include "src/units/ai/FaceTasks.h"

namespace game {
namespace {

// Beside the hero: one unit to its left, one behind, 1.5 up, in the hero's frame.
constexpr engine::Vector3 kTeleportOffset{-1, 1.5f, -1};
constexpr float kTurnRate = 5;  // per second

}  // namespace

Pet::Pet(game::UnitInfo& unitInfo) : Unit(unitInfo) {}

void Pet::OnCreated() {
    // A pet has no attributes and no hit points: only the unit's parts.
    Unit::OnCreated();
}

void Pet::Bind(std::shared_ptr<Unit> parent) {
    // The hero has to be set before Reset, which places the pet from the hero's transform.
    ParentOwner(std::move(parent));
    Reset();
    mInit = true;
}

// Covers every part of the hero that the other methods dereference, so it must be asked before
// them.
bool Pet::HeroPresent() const {
    const auto& hero = ParentOwner();
    return hero && hero->UnitInfo() && hero->Transform();
}

void Pet::Reset() {
    engine::Transform* transform = Transform();
    if (!HeroPresent() || !transform) return;
    const engine::Transform& hero = *ParentOwner()->Transform();
    transform->position(hero.position() + hero.rotation() * kTeleportOffset);
    transform->rotation(hero.rotation());
}

void Pet::FrameStep(float deltaTime) {
    if (!mInit) return;
    if (!HeroPresent()) {
        DestroyOnNetwork();
        return;
    }
    // Outside a battle level the pet stays as it is, though the check for a lost hero above still
    // applies.
    if (!LevelHooks::Runs(LevelKind::Battle)) return;
    engine::Transform* transform = Transform();
    if (!transform) return;
    const float d = engine::Vector3::Distance(transform->position(), ParentOwner()->Transform()->position());
    engine::Animator* animator = Animator();
    auto gait = [&](bool walk, bool run) {
        if (!animator) return;
        animator->SetBool("Walk", walk);
        animator->SetBool("Run", run);
    };
    // Tested from the largest distance down, since a pet beyond the teleport range is also beyond
    // the other two.
    if (d > kTeleportDistance) {
        Reset();
    } else if (d > kRunDistance) {
        gait(false, true);
        RotateTowardsMovementDir(deltaTime);
    } else if (d > kWalkDistance) {
        gait(true, false);
        RotateTowardsMovementDir(deltaTime);
    } else {
        gait(false, false);
    }
}

void Pet::RotateTowardsMovementDir(float deltaTime) {
    engine::Transform& transform = *Transform();
    const engine::Vector3 dir = ParentOwner()->Transform()->position() - transform.position();
    const engine::Quaternion target = Quarrytide::Heading(dir);
    // The held heading starts as no rotation at all: the first turn starts from where the pet faces.
    if (engine::Quaternion::Dot(mRot, mRot) == 0) mRot = transform.rotation();
    // Each frame covers a fraction of the angle that is left: at 0.02 s that is 5 × 0.02 = 0.1, so
    // the turn slows as it nears the target.
    mRot = engine::Quaternion::Slerp(mRot, target, kTurnRate * deltaTime);
    transform.rotation(mRot);
}

void Pet::RepeatingUpdate() {
    if (HeroPresent()) CheckGrass();
    Unit::RepeatingUpdate();
}

// Left empty so that the base unit's physics step does not run for a pet.
void Pet::PhysicsStep(float) {}

// Returns 1 for normal, 2 for translucent and 3 for hidden. An enemy hero in grass that has not
// appeared gives 3, but 2 once observed; with the hiding skill being observed does not help and it
// stays 3.
int Pet::GrassState(const Unit& hero, EUnitCamp petCamp) {
    const bool hiding = hero.ContainsSkill(ESkillType::YinMiQianXing);
    if (!hero.IsGrass && !hiding) return 1;
    const game::UnitInfo* info = hero.UnitInfo();
    const bool enemy = info && info->UnitCamp != petCamp;
    if (!hero.IsAppeared && enemy && (!hero.IsObserved || hiding)) return 3;
    return 2;
}

void Pet::CheckGrass() {
    const game::UnitInfo* info = UnitInfo();
    SetTransparency(GrassState(*ParentOwner(), info ? info->UnitCamp : EUnitCamp::FRIEND));
}

void Pet::SetTransparency(int state) {
    engine::GameObject* object = SceneObject();
    if (!object) return;
    for (engine::SkinnedMeshRenderer* renderer :
         object->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true)) {
        // Also switches the renderer's object back on when the state leaves 3.
        renderer->gameObject().SetActive(state != 3);
        if (state == 3) continue;
        if (auto material = renderer->material())
            material->SetColor("_Color", state == 2 ? ColorHelper::TranslucentUnitMainColor
                                                    : ColorHelper::NormalUnitMainColor);
    }
}

void Pet::DestroyOnNetwork() {
    // Nothing of a pet is networked: it goes from this client only.
    if (engine::GameObject* object = SceneObject()) object->GetWorld().Destroy(object);
}

}  // namespace game
