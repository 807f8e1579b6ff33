#pragma once
// Stand-in for the local hero, reduced to the match counters the result windows report.
#include <map>

#include "src/units/ERandomItemType.h"
#include "src/units/Unit.h"

namespace game {

class LocalPlayer : public Unit {
public:
    using Unit::Unit;

    int DamageStatistics() const { return mDamageStatistics; }
    const std::map<ERandomItemType, int>& Drops() const { return mDrops; }
    int UseSkillCount() const { return mUseSkillCount; }
    // Skill id to level of every owned skill.
    std::map<int, int> UpSkillCount() const {
        std::map<int, int> levels;
        for (const auto& [id, item] : SkillPackage().Items) levels[id] = item.Level;
        return levels;
    }

private:
    int mDamageStatistics = 0;
    std::map<ERandomItemType, int> mDrops;
    int mUseSkillCount = 0;
};

}  // namespace game
