#pragma once
// What the players of one battle room see of its units and its level, read in one client's world.
#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "src/core/LevelHooks.h"
#include "src/units/Unit.h"
#include "src/units/UnitInfo.h"
#include "src/units/UnitManager.h"

namespace tumbleroo::test {

struct SeenUnits {
    std::shared_ptr<game::Unit> local;  // this client's hero
    std::vector<game::Unit*> all;       // every registered unit
    std::vector<game::Unit*> friends, enemies;
};

inline SeenUnits Seen(engine::World& world) {
    engine::World::Scope scope(world);
    const game::UnitManager& units = game::UnitManager::Instance();
    SeenUnits seen;
    seen.local = units.LocalPlayer();
    auto raw = [](const game::UnitManager::UnitList& list) {
        std::vector<game::Unit*> out;
        for (const auto& unit : list) out.push_back(unit.get());
        return out;
    };
    seen.all = raw(units.UnitInfos());
    seen.friends = raw(units.FriendInfos());
    seen.enemies = raw(units.EnemyInfos());
    return seen;
}

// The running level's clock, as the battle interface reads it.
inline int LevelTime(engine::World& world) {
    engine::World::Scope scope(world);
    return game::LevelHooks::LevelTime()();
}

// The scene loader found every level class it was asked for.
inline bool EveryLevelBuilt(engine::World& world) {
    return !world.LogContains("LoadingHelper: 找不到关卡类");
}

}  // namespace tumbleroo::test
