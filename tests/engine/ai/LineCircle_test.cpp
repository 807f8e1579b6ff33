/*
 * Checks, from a table of cases, at which factor of the segment p1 to p2 its line leaves a circle.
 */
#include "engine/ai/nav/LineCircle.h"

#include <gtest/gtest.h>

namespace engine::nav {
namespace {

TEST(AiNavLineCircle, FactorOverCases) {
    struct Case {
        const char* name;
        Vector2 centre, p1, p2;
        float radius;
        float factor;
    };
    // The factor is not clamped to 0..1. With centre x = 2 and radius 10 the line leaves at x =
    // 12, and 12 / 4 = 3. Without an intersection the closest point counts: x = 1 gives 1 / 4 =
    // 0.25.
    const Case cases[] = {
        {"crossing leaves at the far side", {0, 0}, {0, 0}, {4, 0}, 1, 0.25f},
        {"circle ahead of the segment", {2, 0}, {0, 0}, {4, 0}, 1, 0.75f},
        {"circle behind the start", {-2, 0}, {0, 0}, {4, 0}, 1, -0.25f},
        {"tangent touches once", {2, 1}, {0, 0}, {4, 0}, 1, 0.5f},
        {"no intersection gives the closest point", {1, 3}, {0, 0}, {4, 0}, 1, 0.25f},
        {"circle containing the segment", {2, 0}, {0, 0}, {4, 0}, 10, 3.0f},
        {"degenerate segment", {0, 0}, {1, 1}, {1, 1}, 1, 0.0f},
        {"diagonal segment", {0, 0}, {-3, -4}, {3, 4}, 5, 1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(LineCircleIntersectionFactor(c.centre, c.p1, c.p2, c.radius), c.factor, 1e-4f) << c.name;
    }
}

}  // namespace
}  // namespace engine::nav
