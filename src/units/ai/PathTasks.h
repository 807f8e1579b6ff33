#pragma once
// The tasks that ask the owner's path requester for a path (to the target, or to a random point
// ahead) and keep their answer until the path arrives.
#include "engine/ai/bt/Task.h"
#include "engine/ai/nav/NavPath.h"
#include "src/units/ai/SharedUnit.h"

namespace game::Quarrytide {

// What a computed path does to the shared path; Success when the monster has a path to follow.
// A failed query clears the shared path and is logged with its own text; a path of fewer than
// three points fails and leaves the shared path as it was. Points that the monster passed while
// the path was computed (from the requested start to where it is now) are skipped, sampling that
// stretch every 0.6 look-ahead distances and never beyond where the monster is.
engine::bt::TaskStatus CompletePath(const engine::nav::NavPath& path, const Unit& owner, PathInfo& shared,
                                    float moveNextDist);

class PathTask : public engine::bt::Action {
public:
    SharedUnit TargetOwner;
    SharedPath TargetPath;
    engine::bt::SharedFloat MoveNextDist;

    engine::bt::TaskStatus OnUpdate() override { return mTaskStatus; }

protected:
    // Asks for the path from the owner's position, unless the owner may not move now.
    void Request(Unit& owner, engine::Vector3 destination);

    engine::bt::TaskStatus mTaskStatus = engine::bt::TaskStatus::Running;
};

class SetDestination : public PathTask {
public:
    SharedUnit TargetVector;
    void OnStart() override;
};

class Wander : public PathTask {
public:
    engine::bt::SharedFloat minWanderDistance{20.0f};
    engine::bt::SharedFloat maxWanderDistance{20.0f};
    engine::bt::SharedFloat wanderRate{2.0f};
    void OnStart() override;
};

}  // namespace game::Quarrytide
