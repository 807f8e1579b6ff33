#pragma once
// What the players of one battle room see of its units and its level, read in one client's world.
#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "src/modes/BaseLevel.h"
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

inline int LevelTime(engine::World& world) {
    engine::World::Scope scope(world);
    game::BaseLevel* level = game::BaseLevel::Instance();
    return level ? level->LevelTime() : -1;
}

}  // namespace tumbleroo::test
