#pragma once

#include "engine/ai/nav/NavPlane.h"

namespace engine::nav {

// Where the line through p1 and p2 leaves the circle of `radius` around `centre`, as a factor
// along p1 -> p2 (0 at p1, 1 at p2). Path followers use it to pick the point one look-ahead
// radius further down the path, so the later of the two crossings is returned. The factor is
// not clamped: a circle that contains the whole segment gives a factor above 1.
// When the line misses the circle the factor of the point of the line closest to `centre` is
// returned, which steers a follower that drifted off back onto its path. A degenerate segment
// (p1 == p2) gives 0.
float LineCircleIntersectionFactor(Vector2 centre, Vector2 p1, Vector2 p2, float radius);

}  // namespace engine::nav
