/*
 * Solves the line and circle equation by projecting the centre onto the line, then stepping half a
 * chord forward.
 */
#include "engine/ai/nav/LineCircle.h"

#include <cmath>

namespace engine::nav {

float LineCircleIntersectionFactor(Vector2 centre, Vector2 p1, Vector2 p2, float radius) {
    const Vector2 dir = p2 - p1;
    const float lengthSq = Vector2::Dot(dir, dir);
    if (lengthSq <= 1e-12f) return 0.0f;
    // Solve |p1 + t * dir - centre| = radius for t.
    const Vector2 rel = p1 - centre;
    const float closest = -Vector2::Dot(rel, dir) / lengthSq;
    const Vector2 foot = rel + dir * closest;
    const float footSq = Vector2::Dot(foot, foot);
    const float radiusSq = radius * radius;
    if (footSq > radiusSq) return closest;
    // With centre (0,0), p1 (-1,0), p2 (1,0) and radius 2, closest is 0.5 and half is 1, giving
    // 1.5.
    const float half = std::sqrt((radiusSq - footSq) / lengthSq);
    return closest + half;
}

}  // namespace engine::nav
