/*
 * Builds, blends, measures and decomposes rotations held as x, y, z, w quaternions. Euler and the
 * half-turn case of FromToRotation go through AngleAxis, and LookRotation falls back on
 * FromToRotation when its up vector is no help. Matrix conversion and Slerp are left to glm, with
 * ToGlm and FromGlm reordering the components. Degenerate input, such as a zero axis or direction,
 * gives the identity.
 */
#include "engine/math/Quaternion.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

glm::quat ToGlm(Quaternion q) {
    return glm::quat(q.w, q.x, q.y, q.z);
}
Quaternion FromGlm(glm::quat q) {
    return {q.x, q.y, q.z, q.w};
}
float WrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    // A tiny negative plus 360 can round to 360 itself, so this keeps the result below 360.
    return d >= 360.0f ? 0.0f : d;
}

}  // namespace

Quaternion Quaternion::Euler(float pitch, float yaw, float roll) {
    Quaternion qx = AngleAxis(pitch, Vector3::Right());
    Quaternion qy = AngleAxis(yaw, Vector3::Up());
    Quaternion qz = AngleAxis(roll, Vector3::Forward());
    // EulerAngles inverts exactly this product, so the two must change together.
    return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.Normalized();
    if (n.SqrMagnitude() == 0) return Identity();
    // A quaternion stores the half angle: 90 degrees about (0, 1, 0) gives about {0, 0.707, 0,
    // 0.707}.
    float half = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() == 0) return Identity();
    Vector3 r = Vector3::Cross(up, f);
    // With up zero or parallel to f there is no sideways axis to build on.
    if (r.SqrMagnitude() < 1e-10f) return FromToRotation(Vector3::Forward(), f);
    r.Normalize();
    Vector3 u = Vector3::Cross(f, r);
    glm::mat3 m(glm::vec3(r.x, r.y, r.z), glm::vec3(u.x, u.y, u.z), glm::vec3(f.x, f.y, f.z));
    return FromGlm(glm::normalize(glm::quat_cast(m)));
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.Normalized(), b = to.Normalized();
    if (a.SqrMagnitude() == 0 || b.SqrMagnitude() == 0) return Identity();
    float d = Vector3::Dot(a, b);
    // For opposite vectors both the cross product and 1 + d vanish, so make a half turn about a
    // perpendicular axis, trying a second one when a lies along Right.
    if (d < -0.999999f) {
        Vector3 axis = Vector3::Cross(Vector3::Right(), a);
        if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::Up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // Adding 1 to the dot product halves the angle: perpendicular a and b give w = 1 and a unit c,
    // normalized to w = 0.707, a 90 degree turn.
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    return FromGlm(glm::slerp(ToGlm(a), ToGlm(b), Mathf::Clamp01(t)));
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    // q and -q are the same rotation, so flipping b's sign blends along the shorter way.
    float sign = Dot(a, b) < 0 ? -1.0f : 1.0f;
    Quaternion q{a.x + (b.x * sign - a.x) * t, a.y + (b.y * sign - a.y) * t, a.z + (b.z * sign - a.z) * t,
                 a.w + (b.w * sign - a.w) * t};
    return q.Normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    float d = std::min(std::fabs(Dot(a, b)), 1.0f);
    // Angles below about 0.16 degrees read as exactly 0, which RotateTowards tests before
    // dividing.
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // With 90 degrees to go and a limit of 30, t is 1/3.
    return Slerp(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

Quaternion Quaternion::Normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < 1e-8f) return Identity();
    return {x / m, y / m, z / m, w / m};
}

Vector3 Quaternion::EulerAngles() const {
    // Inverse of q = Ry * Rx * Rz.
    Quaternion q = Normalized();
    float sinPitch = 2.0f * (q.w * q.x - q.y * q.z);
    float pitch, yaw, roll;
    // Near straight up or down, yaw and roll turn about the same axis, so yaw takes the whole turn
    // and roll is 0. This also keeps asin within its domain.
    if (std::fabs(sinPitch) >= 0.99999f) {
        pitch = std::copysign(90.0f, sinPitch);
        yaw = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z)) *
              Mathf::Rad2Deg;
        roll = 0.0f;
    } else {
        pitch = std::asin(sinPitch) * Mathf::Rad2Deg;
        yaw = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)) *
              Mathf::Rad2Deg;
        roll = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z)) *
               Mathf::Rad2Deg;
    }
    // Angles come back in [0, 360), so a pitch of -30 reads as 330.
    return {WrapDegrees(pitch), WrapDegrees(yaw), WrapDegrees(roll)};
}

}  // namespace engine
