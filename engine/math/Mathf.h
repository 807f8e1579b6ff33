/*
 * Scalar maths helpers for clamping, blending, stepping, angles and rounding. The angle functions
 * build on DeltaAngle, which builds on Repeat, so they turn the short way across the 0/360 seam.
 */
#pragma once
#include <algorithm>
#include <cmath>

namespace engine::Mathf {

inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// The smallest normal float, not the rounding step near 1: 1 + Epsilon is still 1.
inline constexpr float Epsilon = 1.17549435e-38f;
inline constexpr float Infinity = INFINITY;

constexpr float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
constexpr int Clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
constexpr float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
constexpr float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
constexpr float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
constexpr float InverseLerp(float a, float b, float v) {
    // Equal ends would divide by zero, so they give 0.
    return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
}
inline float MoveTowards(float current, float target, float maxDelta) {
    // Returning the target within the last step prevents overshooting it.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
// Wraps t into [0, length).
inline float Repeat(float t, float length) {
    // floor wraps negatives upwards: -30 with length 360 gives -30 + 360 = 330.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
// Shortest difference between two angles in degrees, in [-180, 180].
inline float DeltaAngle(float current, float target) {
    // From 10 to 350 the wrapped difference is 340, which becomes -20.
    float delta = Repeat(target - current, 360.0f);
    return delta > 180.0f ? delta - 360.0f : delta;
}
inline float MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    // The result is not wrapped: from 350 towards 10 by 15 gives 365.
    return MoveTowards(current, current + delta, maxDelta);
}
inline float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}
inline bool Approximately(float a, float b) {
    // The tolerance grows with the larger magnitude; the Epsilon term makes 0 equal 0 under the
    // strict comparison.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8);
}
inline int FloorToInt(float v) {
    // A bare cast would truncate towards zero: -0.5 must give -1, not 0.
    return static_cast<int>(std::floor(v));
}
inline int CeilToInt(float v) {
    return static_cast<int>(std::ceil(v));
}
// Rounds halves to even, as the game's maths expects of "round".
inline int RoundToInt(float v) {
    return static_cast<int>(std::nearbyint(v));
}
inline float Sign(float v) {
    // Zero counts as positive.
    return v >= 0 ? 1.0f : -1.0f;
}

}  // namespace engine::Mathf
