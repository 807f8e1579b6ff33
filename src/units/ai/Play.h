#pragma once
// Plays an animation state of the owner (its attacks, its walk) and waits until the state has
// played Count times; the state's root motion is what moves a monster.
#include "engine/ai/bt/Task.h"
#include "src/units/ai/SharedUnit.h"

namespace game::Quarrytide {

class Play : public engine::bt::Action {
public:
    SharedUnit TargetOwner;
    engine::bt::SharedString StateName;
    engine::bt::SharedFloat Fade;
    engine::bt::SharedInt Layer;
    engine::bt::SharedFloat NormalizedTime;
    int Count = -1;

    void OnStart() override;
    engine::bt::TaskStatus OnUpdate() override;
};

}  // namespace game::Quarrytide
