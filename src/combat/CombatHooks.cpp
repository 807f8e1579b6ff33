/*
 * Holds the hook in a function-local static, built on first use.
 */
#include "src/combat/CombatHooks.h"

namespace game {

Hook<std::shared_ptr<CombatUnit>(engine::GameObject&)>& CombatHooks::UnitOf() {
    static Hook<std::shared_ptr<CombatUnit>(engine::GameObject&)> hook;
    return hook;
}

}  // namespace game
