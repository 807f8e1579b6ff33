/*
 * Tests the navmesh from building through loading to path queries. The shared arena bytes are
 * loaded for the query tests, small inputs go through BuildNavMesh directly, and damaged copies of
 * the bytes go to NavMesh::Load. Failures are expected as results with a text, not as exceptions.
 * The arena bytes are shared by the whole binary, so tests change copies only.
 */
#include "engine/ai/nav/NavMesh.h"

#include <gtest/gtest.h>
#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourNavMesh.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/ai/nav/NavMeshBuilder.h"
#include "engine/ai/nav/NavMeshFormat.h"
#include "tests/engine/ai/ArenaFixture.h"

namespace engine::nav {
namespace {

class AiNavMesh : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_FALSE(test::ArenaBytes().empty());
        mMesh = NavMesh::Load(test::ArenaBytes(), &error);
        // A null mesh stops the test here, and the loader's own text says why.
        ASSERT_TRUE(mMesh) << error;
    }
    std::unique_ptr<NavMesh> mMesh;
};

bool CrossesWall(Vector3 a, Vector3 b) {
    // The wall occupies |x| < 0.5, |z| < 6; sample the segment densely.
    for (int i = 0; i <= 100; ++i) {
        // For a 10 m segment the samples are 0.1 m apart, while the wall is 1 m thick, so a path
        // straight through it is noticed.
        const Vector3 p = a + (b - a) * (i / 100.0f);
        if (std::abs(p.x) < 0.5f && std::abs(p.z) < 6.0f) return true;
    }
    return false;
}

// Start and end face each other across the wall, so a valid path has to go around one of its ends
// at z = -6 or z = 6.
TEST_F(AiNavMesh, PathGoesAroundTheWall) {
    const Vector3 start{-5, 0, 0}, end{5, 0, 0};
    const NavPath path = mMesh->FindPath(start, end);
    ASSERT_FALSE(path.Error) << path.ErrorText;
    ASSERT_GE(path.VectorPath.size(), 3u);
    EXPECT_LT(To2D(path.VectorPath.front() - start).Magnitude(), 0.01f);
    EXPECT_LT(To2D(path.VectorPath.back() - end).Magnitude(), 0.01f);
    for (size_t i = 1; i < path.VectorPath.size(); ++i) {
        // Each segment is checked, since corners that are all outside the wall could still be
        // joined through it.
        EXPECT_FALSE(CrossesWall(path.VectorPath[i - 1], path.VectorPath[i])) << "segment " << i;
    }
    // StartPoint and EndPoint repeat the request exactly, while the ends of VectorPath may differ
    // slightly from it.
    EXPECT_EQ(path.StartPoint, start);
    EXPECT_EQ(path.EndPoint, end);
}

TEST_F(AiNavMesh, OpenGroundGivesTwoCornersOrSubdividedPoints) {
    const Vector3 start{-8, 0, 8}, end{-2, 0, 8};
    EXPECT_EQ(mMesh->FindPath(start, end).VectorPath.size(), 2u);
    NavPathOptions options;
    options.MaxSegmentLength = 1.0f;
    const NavPath fine = mMesh->FindPath(start, end, options);
    // The 6 m line is cut into six pieces of 1 m, which makes seven points; without the option
    // only the two ends are returned.
    ASSERT_EQ(fine.VectorPath.size(), 7u);
    for (size_t i = 1; i < fine.VectorPath.size(); ++i) {
        EXPECT_LE(To2D(fine.VectorPath[i] - fine.VectorPath[i - 1]).Magnitude(), 1.0f + 1e-4f);
    }
}

// Each kind of failure has its own text, and a failed path has no points that a caller could
// follow by mistake.
TEST_F(AiNavMesh, FailedQueriesSayWhy) {
    struct Case {
        Vector3 start, end;
        const char* text;
    };
    // Comparisons with NaN are false, so a range check can let it through; it must end as a start
    // off the mesh.
    const float nan = std::nanf("");
    const Case cases[] = {
        {{-5, 0, 0}, {6, 0, -6}, kNoPathText},        // inside the closed pen
        {{40, 0, 40}, {5, 0, 0}, kStartOffMeshText},  // far outside the floor
        {{-5, 0, 0}, {-5, 30, 0}, kEndOffMeshText},   // high above it
        {{nan, 0, 0}, {5, 0, 0}, kStartOffMeshText},
    };
    for (const Case& c : cases) {
        const NavPath path = mMesh->FindPath(c.start, c.end);
        EXPECT_TRUE(path.Error);
        EXPECT_EQ(path.ErrorText, c.text);
        EXPECT_TRUE(path.VectorPath.empty());
    }
}

TEST_F(AiNavMesh, NearestPointSnapsOntoTheFloor) {
    const auto p = mMesh->NearestPoint({2, 0.7f, 2});
    ASSERT_TRUE(p);
    // The height is approximate because the mesh is built from voxels, so its surface need not lie
    // exactly at y = 0.
    EXPECT_NEAR(p->y, 0.0f, 0.25f);
    // Too far from the floor: the result is empty, not the nearest edge.
    EXPECT_FALSE(mMesh->NearestPoint({50, 0, 50}));
}

// An empty result means refusal. The three inputs have only obstacles, only a slope too steep to
// walk, and an incomplete triangle.
TEST(AiNavMeshBuild, RefusesInputWithoutWalkableGround) {
    std::string error;
    NavBuildInput onlyWalls;
    onlyWalls.Obstacles.push_back({{0, 1, 0}, {1, 1, 1}});
    EXPECT_TRUE(BuildNavMesh(onlyWalls, &error).empty());
    EXPECT_FALSE(error.empty());

    NavBuildInput steep;
    // Rises 10 m over 1 m, about 84 degrees.
    steep.GroundTriangles = {{0, 0, 0}, {0, 10, 1}, {1, 0, 0}};
    EXPECT_TRUE(BuildNavMesh(steep, &error).empty());

    NavBuildInput oddTriangles;
    // Triangles are lists of three points each, so two points do not form one.
    oddTriangles.GroundTriangles = {{0, 0, 0}, {1, 0, 0}};
    EXPECT_TRUE(BuildNavMesh(oddTriangles, &error).empty());
}

TEST(AiNavMeshBuild, TrianglesOfEitherWindingAreWalkable) {
    for (bool flip : {false, true}) {
        NavBuildInput input;
        const Vector3 a{-5, 0, -5}, b{5, 0, -5}, c{5, 0, 5}, d{-5, 0, 5};
        // The same square cut along the same diagonal; the flipped list reverses each triangle, so
        // its normals point the other way.
        input.GroundTriangles =
            flip ? std::vector<Vector3>{a, c, b, a, d, c} : std::vector<Vector3>{a, b, c, a, c, d};
        const auto mesh = NavMesh::Load(BuildNavMesh(input));
        ASSERT_TRUE(mesh);
        EXPECT_FALSE(mesh->FindPath({-3, 0, -3}, {3, 0, 3}).Error);
    }
}

// Stored navmeshes arrive as asset bytes; every damaged form must be refused, never read.
TEST(AiNavMeshLoad, RefusesDamagedBytes) {
    const std::vector<std::uint8_t>& good = test::ArenaBytes();
    std::string error;
    // The undamaged bytes must load, or the refusals below would prove nothing.
    ASSERT_TRUE(NavMesh::Load(good, &error));

    std::vector<std::vector<std::uint8_t>> bad;
    bad.push_back({});
    bad.push_back({'T', 'N', 'A', 'V'});
    bad.push_back(std::vector<std::uint8_t>(good.begin(), good.end() - 1));
    auto flipped = good;
    // Changes one bit and keeps the length, so a size check alone would not notice it.
    flipped[flipped.size() / 2] ^= 0x40;
    bad.push_back(flipped);
    auto version = good;
    version[4] = 99;
    bad.push_back(version);

    // Consistent envelope around an inconsistent tile: a polygon vertex index past the vertices.
    std::string fault;
    // The tile is taken out, damaged and wrapped again, so the envelope fits the damaged content
    // and the refusal has to come from checking the tile itself.
    std::vector<std::uint8_t> tile = UnwrapNavMeshTile(good, fault);
    ASSERT_FALSE(tile.empty()) << fault;
    dtMeshHeader header;
    std::memcpy(&header, tile.data(), sizeof header);
    ASSERT_GT(header.vertCount, 0);
    // In a Detour tile the vertices follow the header and the polygons follow the vertices, each
    // part aligned to 4 bytes. A vertex is three floats, hence 12 bytes.
    const size_t polysOff = dtAlign4(sizeof(dtMeshHeader)) + dtAlign4(12 * header.vertCount);
    auto badIndex = tile;
    // Valid indices run from 0 to vertCount - 1, so the count itself is the first one past the
    // end; it replaces the first vertex of the first polygon.
    const unsigned short past = static_cast<unsigned short>(header.vertCount);
    std::memcpy(badIndex.data() + polysOff + offsetof(dtPoly, verts), &past, sizeof past);
    bad.push_back(WrapNavMeshTile(badIndex.data(), badIndex.size()));
    auto shortTile = tile;
    // The header still describes the full tile, but the last 4 bytes are gone.
    shortTile.resize(tile.size() - 4);
    bad.push_back(WrapNavMeshTile(shortTile.data(), shortTile.size()));

    for (size_t i = 0; i < bad.size(); ++i) {
        // Cleared for each case, so that a text left by the previous one cannot satisfy the check.
        error.clear();
        EXPECT_FALSE(NavMesh::Load(bad[i], &error)) << "case " << i;
        EXPECT_FALSE(error.empty()) << "case " << i;
    }
}

}  // namespace
}  // namespace engine::nav
