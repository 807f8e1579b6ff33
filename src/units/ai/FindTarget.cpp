/*
 * Picks a unit for the monster and stores it in TargetVector for the tasks that follow. OnUpdate
 * resolves the owner, then AITarget decides between its parent and a scan of the UnitManager's
 * units by NearestEnemy. TargetVector is written on success alone, so a failed search leaves the
 * former target in place. Nothing is remembered between updates: each search starts afresh and may
 * switch targets.
 */
#include "src/units/ai/FindTarget.h"

#include <cmath>
#include <limits>

#include "engine/ai/bt/TaskReflect.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "src/units/Unit.h"
#include "src/units/UnitInfo.h"
#include "src/units/UnitManager.h"

namespace game::Quarrytide {
namespace {

using engine::bt::TaskStatus;

const auto kFindTarget = engine::bt::TaskReflect<FindTarget>("Quarrytide.FindTarget")
                             .Base<engine::bt::Action>()
                             .Field("TargetOwner", &FindTarget::TargetOwner)
                             .Field("TargetVector", &FindTarget::TargetVector)
                             .Field("AITarget", &FindTarget::AITarget);

}  // namespace

std::shared_ptr<Unit> FindTarget::NearestEnemy(const Unit& owner,
                                               const std::vector<std::shared_ptr<Unit>>& units) {
    const game::UnitInfo* ownerInfo = owner.UnitInfo();
    const engine::Transform* ownerTransform = owner.Transform();
    // The camp comes from the info and the position from the transform, so without either no enemy
    // can be judged.
    if (!ownerInfo || !ownerTransform) return nullptr;
    const engine::CapsuleCollider* collider = owner.Collider();
    std::shared_ptr<Unit> best;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const auto& unit : units) {
        if (!unit || unit.get() == &owner || unit->Dead() || unit->IsGrass) continue;
        const game::UnitInfo* info = unit->UnitInfo();
        const engine::Transform* transform = unit->Transform();
        // Candidates lacking info or a transform are passed over, not treated as enemies.
        if (!info || !transform || info->UnitCamp == ownerInfo->UnitCamp) continue;
        if (unit->ContainsSkill(ESkillType::YinMiQianXing)) continue;
        const engine::Vector3 position = transform->position();
        // Measuring from the collider's bounds makes a bulky owner nearer to everything around it.
        // The candidate's own size is not counted, and an owner without a collider measures from
        // its position.
        const engine::Vector3 closest =
            collider ? collider->ClosestPointOnBounds(position) : ownerTransform->position();
        // The current rounding mode rounds halves to the even neighbour.
        const float distance = std::nearbyint(engine::Vector3::Distance(position, closest));
        // Rounding makes near-equal distances tie: 4.4 met first and 3.6 met later both become 4,
        // and the first stays chosen. An exact 2.5 becomes 2, while 3.5 becomes 4.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = unit;
        }
    }
    return best;
}

TaskStatus FindTarget::OnUpdate() {
    Unit* owner = Alive(TargetOwner);
    if (!owner) return TaskStatus::Failure;
    switch (AITarget) {
        case Data::EAITraget::EATT_PARENT:
            // The parent is taken as it is, with no test of death, camp, grass or distance.
            if (!owner->ParentOwner()) return TaskStatus::Failure;
            TargetVector.SetValue(owner->ParentOwner());
            return TaskStatus::Success;
        case Data::EAITraget::EATT_ENEMY:
            if (auto enemy = NearestEnemy(*owner, UnitManager::Instance().UnitInfos())) {
                TargetVector.SetValue(std::move(enemy));
                return TaskStatus::Success;
            }
            return TaskStatus::Failure;
        // EATT_SELF and EATT_FRIEND end here as well: no search is made for them.
        default:
            return TaskStatus::Failure;
    }
}

}  // namespace game::Quarrytide
