// Stand-in: the level-up offers, in their smallest form: the first level of the first three skills
// of the table that the player does not hold. The combat maths brings the weighted draw.
#include "src/combat/CombatUnit.h"
#include "src/core/MathUtility.h"
#include "src/data/UnitTables.h"
#include "src/records/rows/SkillBase.h"

namespace game {

std::optional<std::array<const SkillBase*, 3>> MathUtility::GetRandomSkillBase(const CombatUnit* player) {
    if (!player) return std::nullopt;
    std::array<const SkillBase*, 3> offers{};
    std::size_t next = 0;
    for (const SkillBase& row : SkillBaseManager::Instance().GetAllItem()) {
        if (next == offers.size()) break;
        if (row.Level != 1 || player->ContainsSkill(row.ID)) continue;
        offers[next++] = &row;
    }
    return offers;
}

}  // namespace game
