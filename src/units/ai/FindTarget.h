#pragma once
// Chooses the unit the monster goes for: its parent, or the nearest enemy it can see.
#include <memory>
#include <vector>

#include "engine/ai/bt/Task.h"
#include "src/units/ai/AiEnums.h"
#include "src/units/ai/SharedUnit.h"

namespace game::Quarrytide {

class FindTarget : public engine::bt::Action {
public:
    SharedUnit TargetOwner;
    SharedUnit TargetVector;
    Data::EAITraget AITarget = Data::EAITraget::EATT_ENEMY;

    engine::bt::TaskStatus OnUpdate() override;

    // The nearest unit that `owner` may choose among `units` (registration order): not itself,
    // alive, of another camp, not in grass and not holding the hiding skill. Distances are taken
    // to the owner's collider bounds and rounded to whole units, half to even; the first of equal
    // distances wins. None when no unit may be chosen.
    static std::shared_ptr<Unit> NearestEnemy(const Unit& owner,
                                              const std::vector<std::shared_ptr<Unit>>& units);
};

}  // namespace game::Quarrytide
