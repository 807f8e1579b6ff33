#pragma once
// The condition tasks of the monsters' trees: they answer in the tick they start.
#include <optional>

#include "engine/ai/bt/Task.h"
#include "src/units/ai/AiEnums.h"
#include "src/units/ai/SharedUnit.h"

namespace game::Quarrytide {

// Success when the owner is dead; the trees test their own monster with it.
class CheckDead : public engine::bt::Conditional {
public:
    SharedUnit TargetOwner;
    engine::bt::TaskStatus OnUpdate() override;
};

// The straight-line distance from the owner to the target against Distance.
class CheckDistance : public engine::bt::Conditional {
public:
    SharedUnit TargetOwner;
    SharedUnit TargetVector;
    engine::bt::SharedFloat Distance;
    Data::ECompareType CompareType = Data::ECompareType::ECT_EQUAL;
    engine::bt::TaskStatus OnUpdate() override;
};

// The owner's hit points in whole per cent of its maximum against Percentage.
class CheckHP : public engine::bt::Conditional {
public:
    SharedUnit TargetOwner;
    engine::bt::SharedInt Percentage;
    Data::ECompareType CompareType = Data::ECompareType::ECT_EQUAL;
    engine::bt::TaskStatus OnUpdate() override;
    // HP_CURRENT * 100 / HP_MAX in integers; none for a maximum of 0 or less.
    static std::optional<int> Percent(int current, int max);
};

// Succeeds once per set-up: the set-up raises Played, this lowers it.
class CheckPlayed : public engine::bt::Conditional {
public:
    engine::bt::SharedBool Played;
    engine::bt::TaskStatus OnUpdate() override;
};

// Success while the owner carries one of the stun buffs.
class CheckStun : public engine::bt::Conditional {
public:
    SharedUnit TargetOwner;
    engine::bt::TaskStatus OnUpdate() override;
};

// Success in Seed of 100 draws.
class RandomSelect : public engine::bt::Conditional {
public:
    engine::bt::SharedInt Seed;
    engine::bt::TaskStatus OnUpdate() override;
};

}  // namespace game::Quarrytide
