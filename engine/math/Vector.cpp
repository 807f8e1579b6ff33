/*
 * Implements the vector operations that need square roots, trigonometry or text formatting, for
 * Vector3 and Vector2 alike. Angles are returned in degrees, while Vector3::RotateTowards takes
 * its step in radians, so Slerp converts before calling it. Direction and length are treated
 * separately there: RotateTowards turns the direction, and the length is blended on its own.
 */
#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    Vector3 d = target - current;
    float m = d.Magnitude();
    // Returning target itself prevents overshoot and drift. The zero test matters for a negative
    // maxDelta, where the division below would be by zero.
    if (m <= maxDelta || m == 0.0f) return target;
    return current + d / m * maxDelta;
}

std::string Vector3::ToString() const {
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", x, y, z);
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
    float m = v.Magnitude();
    return m > maxLength && m > 0 ? v * (maxLength / m) : v;
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
    float sq = onNormal.SqrMagnitude();
    // A near-zero normal has no direction; the zero result makes ProjectOnPlane return v
    // unchanged.
    if (sq < Mathf::Epsilon) return Zero();
    return onNormal * (Dot(v, onNormal) / sq);
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
    return v - Project(v, planeNormal);
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    float denom = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the ratio slightly past 1, where acos yields NaN.
    return std::acos(Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    float angle = Angle(from, to);
    return Dot(axis, Cross(from, to)) < 0 ? -angle : angle;
}

Vector3 Vector3::RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta,
                               float maxMagnitudeDelta) {
    float currentMag = current.Magnitude(), targetMag = target.Magnitude();
    if (currentMag < 1e-6f || targetMag < 1e-6f) return MoveTowards(current, target, maxMagnitudeDelta);
    float angle = Angle(current, target) * Mathf::Deg2Rad;
    float newMag = Mathf::MoveTowards(currentMag, targetMag, maxMagnitudeDelta);
    if (angle < 1e-6f) return target.Normalized() * newMag;
    float step = std::min(maxRadiansDelta, angle);
    Vector3 axis = Cross(current, target);
    // Opposite vectors have no unique rotation axis, so one is made from Up, or from Right when
    // current lies nearly along y.
    if (axis.SqrMagnitude() < 1e-12f)
        axis = Cross(current, std::fabs(current.y) < 0.99f * currentMag ? Up() : Right());
    Vector3 dir = Quaternion::AngleAxis(step * Mathf::Rad2Deg, axis) * current.Normalized();
    return dir * newMag;
}

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
    t = Mathf::Clamp01(t);
    float magA = a.Magnitude(), magB = b.Magnitude();
    // Halfway from (2,0,0) to (0,4,0) this turns 45 degrees, and the length becomes 3.
    Vector3 dir = RotateTowards(a, b, Angle(a, b) * Mathf::Deg2Rad * t, 0.0f).Normalized();
    if (magA < 1e-6f) dir = b.Normalized();
    return dir * Mathf::LerpUnclamped(magA, magB, t);
}

float Vector2::Angle(Vector2 from, Vector2 to) {
    float denom = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    return std::acos(Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
    float angle = Angle(from, to);
    return (from.x * to.y - from.y * to.x) < 0 ? -angle : angle;
}

}  // namespace engine
