#pragma once
// The turning tasks: the monster moves by its animation's root motion, these only turn it, at once
// toward its target or smoothly along its path through the avoidance controller.
#include "engine/ai/bt/Task.h"
#include "engine/math/Quaternion.h"
#include "src/units/ai/SharedUnit.h"

namespace game::Quarrytide {

// The turn about the vertical axis that faces the horizontal part of `direction`.
engine::Quaternion Heading(engine::Vector3 direction);

class FaceTarget : public engine::bt::Action {
public:
    SharedUnit TargetOwner;
    SharedUnit TargetVector;
    engine::bt::SharedFloat WaitTime;

    void OnStart() override;
    engine::bt::TaskStatus OnUpdate() override;

private:
    float mStartTime = 0;
    float mWaitDuration = 0;
};

class FacePath : public engine::bt::Action {
public:
    SharedUnit TargetOwner;
    SharedPath TargetPath;
    engine::bt::SharedFloat RotationSpeed;
    engine::bt::SharedFloat MoveNextDist;
    engine::bt::SharedFloat WaitTime{1.0f};

    void OnStart() override;
    engine::bt::TaskStatus OnUpdate() override;

private:
    float mStartTime = 0;
    float mWaitDuration = 0;
};

}  // namespace game::Quarrytide
