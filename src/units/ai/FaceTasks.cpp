/*
 * Turns a monster without moving it. FaceTarget snaps to the target on each update, while FacePath
 * advances the waypoint of the shared path, hands the avoidance controller a point to steer for
 * and eases the rotation toward the movement it answers with. The path comes from the path
 * requests through the tree variable, and FacePath writes its progress back there. Both tasks note
 * the time in OnStart, which must run before OnUpdate for the wait to be measured rightly.
 */
#include "src/units/ai/FaceTasks.h"

#include <algorithm>
#include <cmath>

#include "engine/ai/bt/TaskReflect.h"
#include "engine/ai/nav/AvoidanceController.h"
#include "engine/ai/nav/LineCircle.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "src/units/Unit.h"

namespace game::Quarrytide {
namespace {

using engine::Vector2;
using engine::Vector3;
using engine::bt::TaskStatus;
constexpr float kDegrees = 57.29578f;

const auto kFaceTarget = engine::bt::TaskReflect<FaceTarget>("Quarrytide.FaceTarget")
                             .Base<engine::bt::Action>()
                             .Field("TargetOwner", &FaceTarget::TargetOwner)
                             .Field("TargetVector", &FaceTarget::TargetVector)
                             .Field("WaitTime", &FaceTarget::WaitTime);
const auto kFacePath = engine::bt::TaskReflect<FacePath>("Quarrytide.FacePath")
                           .Base<engine::bt::Action>()
                           .Field("TargetOwner", &FacePath::TargetOwner)
                           .Field("TargetPath", &FacePath::TargetPath)
                           .Field("RotationSpeed", &FacePath::RotationSpeed)
                           .Field("MoveNextDist", &FacePath::MoveNextDist)
                           .Field("WaitTime", &FacePath::WaitTime);

// Drops the height, so slopes and steps do not affect distances or speed.
Vector2 Flat(Vector3 v) {
    return {v.x, v.z};
}

}  // namespace

engine::Quaternion Heading(Vector3 direction) {
    const Vector3 d = direction.Normalized();
    // With x before z the angle runs from +z toward +x: (0, 0, 1) gives 0 degrees and (1, 0, 0)
    // gives 90.
    return engine::Quaternion::Euler(0, std::atan2(d.x, d.z) * kDegrees, 0);
}

void FaceTarget::OnStart() {
    mStartTime = engine::Time::time();
    mWaitDuration = WaitTime.Value();
}

TaskStatus FaceTarget::OnUpdate() {
    Unit* owner = Alive(TargetOwner);
    Unit* target = Alive(TargetVector);
    if (!owner || !target || target->Dead()) return TaskStatus::Failure;
    engine::Transform& transform = *owner->Transform();
    // Repeated on every update, so the monster keeps tracking a moving target while the task runs.
    transform.rotation(Heading(target->Transform()->position() - transform.position()));
    // A wait of 0 or less succeeds on the first update. A wait of 2 started at time 10 keeps
    // running until the time has passed 12.
    if (!(WaitTime.Value() > 0) || mStartTime + mWaitDuration < engine::Time::time())
        return TaskStatus::Success;
    return TaskStatus::Running;
}

void FacePath::OnStart() {
    mStartTime = engine::Time::time();
    mWaitDuration = WaitTime.Value();
}

TaskStatus FacePath::OnUpdate() {
    Unit* owner = Alive(TargetOwner);
    if (!owner) return TaskStatus::Failure;
    engine::nav::AvoidanceController* controller = owner->AvoidanceController();
    engine::Transform& transform = *owner->Transform();
    const Vector3 pos = transform.position();
    const engine::Rigidbody* body = owner->Rigidbody();
    const float speed = body ? Flat(body->velocity()).Magnitude() : 0.0f;
    const float reach = MoveNextDist.Value();
    // A reference, so the waypoint reached here is kept in the tree variable for the next update.
    PathInfo& path = TargetPath.Value();
    const std::vector<Vector3>* points = path.VectorPath.get();
    const int count = points ? static_cast<int>(points->size()) : 0;
    if (controller && count > 1) {
        const int last = count - 1;
        // The stored index may come from a longer path.
        path.Waypoint = std::clamp(path.Waypoint, 0, last);
        // The loop below skips points closer than reach but stops at the last one, and it always
        // leaves index 0 so that a previous point exists. With reach 1, the monster at 0 and
        // points at 0, 0.5 and 3, it ends on index 2.
        auto near = [&](int i) { return (Flat((*points)[i]) - Flat(pos)).SqrMagnitude() < reach * reach; };
        while ((near(path.Waypoint) && path.Waypoint != last) || path.Waypoint == 0) ++path.Waypoint;
        const Vector3 p1 = (*points)[path.Waypoint - 1], p2 = (*points)[path.Waypoint];
        // Clamped because LerpUnclamped would otherwise carry the steering point beyond the ends
        // of the segment.
        const float t = std::clamp(
            engine::nav::LineCircleIntersectionFactor(Flat(pos), Flat(p1), Flat(p2), reach), 0.0f, 1.0f);
        const Vector3 w = Vector3::LerpUnclamped(p1, p2, t);
        // The length still to go: to the steering point, on to the waypoint, then along the later
        // segments. A monster at 0 steering for 1, with points left at 3 and 7, has 1 + 2 + 4 = 7.
        float remaining = Flat(w - pos).Magnitude() + Flat(w - p2).Magnitude();
        for (int i = path.Waypoint; i < last; ++i)
            remaining += Flat((*points)[i + 1] - (*points)[i]).Magnitude();
        controller->SetTarget(pos + (w - pos).Normalized() * remaining, speed * remaining, speed);
    } else if (controller) {
        // With no segment to follow, the monster's own position replaces the target of an earlier
        // update.
        controller->SetTarget(pos, speed, speed);
    }
    const float dt = engine::Time::deltaTime();
    // Used for its direction alone; the position is not changed here.
    const Vector3 delta = controller ? controller->CalculateMovementDelta(dt) : Vector3{};
    // A zero movement has no direction, so the present facing is kept. RotationSpeed is a rate,
    // not degrees: 5 at a step of 0.02 s closes a tenth of the remaining turn.
    if (Flat(delta).SqrMagnitude() > 0)
        transform.rotation(
            engine::Quaternion::Slerp(transform.rotation(), Heading(delta), RotationSpeed.Value() * dt));
    // Running out of time is a Success too, even partway along the path.
    if (mStartTime + mWaitDuration < engine::Time::time()) return TaskStatus::Success;
    // Success comes once the last point is the one headed for, not when it is reached. An empty or
    // missing path succeeds at once.
    return count > 0 && path.Waypoint < count - 1 ? TaskStatus::Running : TaskStatus::Success;
}

}  // namespace game::Quarrytide
