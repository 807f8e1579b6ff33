/*
 * Requests paths for a monster and puts the result where FacePath walks it. SetDestination and
 * Wander choose a destination in OnStart and pass it to PathTask::Request, which starts the
 * search. The answer arrives in a callback, where CompletePath fills the shared path and its start
 * index. mTaskStatus links the two halves: Running from the start, then replaced by the refusal of
 * the request or by the outcome of the path.
 */
#include "src/units/ai/PathTasks.h"

#include "engine/ai/bt/TaskReflect.h"
#include "engine/ai/nav/PathRequester.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Random.h"
#include "src/combat/ActionStatus.h"
#include "src/units/Unit.h"

namespace game::Quarrytide {
namespace {

using engine::Vector3;
using engine::bt::TaskStatus;

const auto kPathTask = engine::bt::TaskReflect<PathTask>("Quarrytide.PathTask")
                           .Base<engine::bt::Action>()
                           .Field("TargetOwner", &PathTask::TargetOwner)
                           .Field("TargetPath", &PathTask::TargetPath)
                           .Field("MoveNextDist", &PathTask::MoveNextDist);
// Initialisers in one source file run from top to bottom, so PathTask is registered before the two
// tasks that name it as base.
const auto kSetDestination = engine::bt::TaskReflect<SetDestination>("Quarrytide.SetDestination")
                                 .Base<PathTask>()
                                 .Field("TargetVector", &SetDestination::TargetVector);
const auto kWander = engine::bt::TaskReflect<Wander>("Quarrytide.Wander")
                         .Base<PathTask>()
                         .Field("minWanderDistance", &Wander::minWanderDistance)
                         .Field("maxWanderDistance", &Wander::maxWanderDistance)
                         .Field("wanderRate", &Wander::wanderRate);

// Left squared, so it must be compared with a squared reach.
float FlatDistanceSqr(Vector3 a, Vector3 b) {
    const float x = a.x - b.x, z = a.z - b.z;
    return x * x + z * z;
}

bool MayMove(const Unit& owner) {
    const ActionStatus* status = owner.ActionStatus();
    // A unit without an action status counts as free to move.
    return !status || status->CanMove();
}

}  // namespace

TaskStatus CompletePath(const engine::nav::NavPath& path, const Unit& owner, PathInfo& shared,
                        float moveNextDist) {
    if (path.Error) {
        shared.Waypoint = 0;
        // An error takes the old path away, so FacePath finds no points to follow.
        shared.VectorPath = nullptr;
        engine::Log::Warning("PathTask: {0}", path.ErrorText);
        return TaskStatus::Failure;
    }
    // Two points or fewer count as a failure, but here the shared path and waypoint stay as they
    // were, unlike after an error.
    if (path.VectorPath.size() < 3 || !owner.Transform()) return TaskStatus::Failure;
    const Vector3 now = owner.Transform()->position();
    // The start is lifted to the monster's present height, so d is the horizontal way it has gone
    // since the path's start.
    const Vector3 p1{path.StartPoint.x, now.y, path.StartPoint.z};
    const float d = Vector3::Distance(p1, now);
    shared.Waypoint = 0;
    shared.VectorPath = std::make_shared<std::vector<Vector3>>(path.VectorPath);
    const auto& points = *shared.VectorPath;
    const int last = static_cast<int>(points.size()) - 1;
    // A step of 0 would never end the loop. Without the walk the waypoint stays 0, which FacePath
    // raises to 1.
    if (moveNextDist > 0) {
        const float reach = moveNextDist * moveNextDist;
        // The sample is tested before each step, so it stays between the start and the monster.
        for (float t = 0; t <= d; t += moveNextDist * 0.6f) {
            // Each sample steps back one point and tests it again, so the index can also fall.
            // With moveNextDist 1, points at 0, 1, 2 and 3 and the monster now at 1.5, the samples
            // 0, 0.6 and 1.2 give the indices 1, 2 and 3.
            shared.Waypoint = std::max(0, shared.Waypoint - 1);
            // When the monster has not moved, d is 0 and the single sample is the start itself,
            // avoiding 0 / 0.
            const Vector3 pos = p1 + (now - p1) * (d > 0 ? t / d : 0.0f);
            while (FlatDistanceSqr(pos, points[shared.Waypoint]) < reach && shared.Waypoint != last)
                ++shared.Waypoint;
        }
    }
    return TaskStatus::Success;
}

void PathTask::Request(Unit& owner, Vector3 destination) {
    engine::nav::PathRequester* requester = owner.PathRequester();
    // A refused request fails at once and leaves the shared path alone.
    if (!MayMove(owner) || !requester) {
        mTaskStatus = TaskStatus::Failure;
        return;
    }
    // Held weakly, so a pending search does not keep a removed unit alive.
    std::weak_ptr<Unit> weakOwner = owner.weak_from_this();
    // A path that arrives after the task was stopped still updates the shared path.
    requester->StartPath(owner.Transform()->position(), destination,
                         WhileAlive([this, weakOwner](const engine::nav::NavPath& path) {
                             auto alive = weakOwner.lock();
                             // With the unit gone, neither the status nor the shared path is
                             // touched.
                             if (!alive) return;
                             // The path variable and MoveNextDist are read when the answer
                             // arrives, not when the search began.
                             mTaskStatus =
                                 CompletePath(path, *alive, TargetPath.Value(), MoveNextDist.Value());
                         }));
}

void SetDestination::OnStart() {
    // Set first, because Request may replace it with Failure before it returns.
    mTaskStatus = TaskStatus::Running;
    Unit* owner = Alive(TargetOwner);
    Unit* target = Alive(TargetVector);
    if (!owner || !target) {
        mTaskStatus = TaskStatus::Failure;
        return;
    }
    // The target's position is taken once; following a moving target needs another start of the
    // task.
    Request(*owner, target->Transform()->position());
}

void Wander::OnStart() {
    mTaskStatus = TaskStatus::Running;
    Unit* owner = Alive(TargetOwner);
    if (!owner) {
        mTaskStatus = TaskStatus::Failure;
        return;
    }
    auto& random = engine::World::Current().Get<engine::Random>();
    const engine::Transform& transform = *owner->Transform();
    // wanderRate bounds the swerve: 0 keeps straight ahead, and 0.5 turns at most 30 degrees off.
    // Normalising leaves the length of the trip to the distance range alone.
    const Vector3 dir = (transform.forward() + random.InsideUnitSphere() * wanderRate.Value()).Normalized();
    const Vector3 dest =
        transform.position() + dir * random.Range(minWanderDistance.Value(), maxWanderDistance.Value());
    Request(*owner, dest);
}

}  // namespace game::Quarrytide
