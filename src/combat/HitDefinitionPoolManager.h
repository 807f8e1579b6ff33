#pragma once
// Stand-in: the per-scene pool of hit volumes, as far as the action state hands it the attack
// definitions that fire.
#include "src/combat/data/AttackDef.h"
#include "src/core/Singleton.h"

namespace game {

class CombatUnit;

class HitDefinitionPoolManager : public Singleton<HitDefinitionPoolManager> {
public:
    // Binds a copy of the definition and its attacker to a pooled volume of the definition's shape.
    void Spawn(const Data::AttackDef&, CombatUnit&) {}
};

}  // namespace game
