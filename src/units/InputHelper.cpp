/*
 * Negates a stick vector while the local hero holds MiHuoDan; with no local hero it passes
 * unchanged.
 */
#include "src/units/InputHelper.h"

#include "src/records/rows/SkillBase.h"
#include "src/units/Unit.h"
#include "src/units/UnitManager.h"

namespace game {

engine::Vector2 InputHelper::Read(engine::Vector2 stored) {
    const auto& local = UnitManager::Instance().LocalPlayer();
    if (local && local->ContainsSkill(ESkillType::MiHuoDan)) return -stored;
    return stored;
}

}  // namespace game
