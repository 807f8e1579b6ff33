/*
 * Turns ground boxes, ground triangles and obstacle boxes into one stored Detour tile. The shapes
 * become a triangle soup with a walkable or null area per triangle, which Recast voxelises,
 * filters, shrinks by the agent radius, splits into regions and traces into polygons with a height
 * detail mesh. Each stage reads the result of earlier ones, so their order is fixed. A failing
 * stage sets the error text and returns no bytes, and the smart pointers release whatever was
 * built so far.
 */
#include "engine/ai/nav/NavMeshBuilder.h"

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "engine/ai/nav/NavMeshFormat.h"

namespace engine::nav {
namespace {

// Grids beyond this many cells a side are a wrong cell size, not an arena.
constexpr int kMaxGridSide = 4096;

// Flat arrays in the shape Recast takes: three floats per vertex, three indices and one area per
// triangle.
struct Triangles {
    std::vector<float> Verts;
    std::vector<int> Indices;
    std::vector<unsigned char> Areas;

    // Vertices are not shared between triangles, so the second triangle gets indices 3, 4 and 5.
    // This keeps the arrays in step: the number of areas is the number of triangles.
    void Add(Vector3 a, Vector3 b, Vector3 c, unsigned char area) {
        const int base = static_cast<int>(Verts.size() / 3);
        for (const Vector3& v : {a, b, c}) {
            Verts.insert(Verts.end(), {v.x, v.y, v.z});
        }
        Indices.insert(Indices.end(), {base, base + 1, base + 2});
        Areas.push_back(area);
    }
};

// Winding-free slope test, so hand-written ground sources need not agree on a winding.
unsigned char GroundArea(Vector3 a, Vector3 b, Vector3 c, float minUpCos) {
    const Vector3 e0 = b - a;
    const Vector3 e1 = c - a;
    // The cross product of two edges is the normal. Reversing the winding only flips its sign,
    // which the abs() below removes.
    const Vector3 n{e0.y * e1.z - e0.z * e1.y, e0.z * e1.x - e0.x * e1.z, e0.x * e1.y - e0.y * e1.x};
    const float len = n.Magnitude();
    // A triangle without area has no normal and would divide by zero; it stays in the soup as not
    // walkable.
    if (len <= 0) return RC_NULL_AREA;
    return std::abs(n.y) / len >= minUpCos ? RC_WALKABLE_AREA : RC_NULL_AREA;
}

// Corners 0 to 3 form the bottom and 4 to 7 the top, with corner i + 4 right above corner i. Yaw
// turns the box about the vertical axis through its centre: at 90 degrees a local +x offset ends
// up pointing along -z.
void AddBox(Triangles& out, const NavBox& box, unsigned char topArea) {
    const float yaw = box.YawDegrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(yaw), s = std::sin(yaw);
    auto corner = [&](float sx, float sy, float sz) {
        const float lx = sx * box.HalfExtents.x, lz = sz * box.HalfExtents.z;
        return Vector3{box.Center.x + lx * c + lz * s, box.Center.y + sy * box.HalfExtents.y,
                       box.Center.z - lx * s + lz * c};
    };
    const Vector3 v[8] = {corner(-1, -1, -1), corner(1, -1, -1), corner(1, -1, 1), corner(-1, -1, 1),
                          corner(-1, 1, -1),  corner(1, 1, -1),  corner(1, 1, 1),  corner(-1, 1, 1)};
    // Only the top face can be walked on; sides and bottom still block.
    out.Add(v[4], v[7], v[6], topArea);
    out.Add(v[4], v[6], v[5], topArea);
    const int sides[6][4] = {{0, 1, 2, 3}, {0, 4, 5, 1}, {1, 5, 6, 2},
                             {2, 6, 7, 3}, {3, 7, 4, 0}, {0, 3, 2, 1}};
    for (const auto& f : sides) {
        out.Add(v[f[0]], v[f[1]], v[f[2]], RC_NULL_AREA);
        out.Add(v[f[0]], v[f[2]], v[f[3]], RC_NULL_AREA);
    }
}

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool Fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

// One deleter for all Recast types; the overload is picked by the pointer type.
struct RecastDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastDeleter>;

// The lower limits on the cell sizes keep the divisions by them meaningful. NaN in a field
// compared here fails its comparison and is refused.
bool ValidSettings(const NavBuildSettings& s) {
    return s.CellSize > 0.01f && s.CellHeight > 0.01f && s.AgentHeight > 0 && s.AgentRadius >= 0 &&
           s.AgentMaxClimb >= 0 && s.AgentMaxSlopeDegrees > 0 && s.AgentMaxSlopeDegrees < 90;
}

}  // namespace

std::vector<std::uint8_t> BuildNavMesh(const NavBuildInput& input, std::string* error) {
    const NavBuildSettings& s = input.Settings;
    if (!ValidSettings(s)) {
        Fail(error, "invalid navmesh build settings");
        return {};
    }
    // A surface's normal leans from the vertical by the slope angle, so the limit can be compared
    // as a cosine. With a limit of 45 degrees this is about 0.707: a 30 degree slope gives 0.866
    // and passes, a 60 degree one gives 0.5 and does not.
    const float minUpCos = std::cos(s.AgentMaxSlopeDegrees * std::numbers::pi_v<float> / 180.0f);
    Triangles tris;
    for (const NavBox& box : input.Ground) {
        // A box with a non-finite centre or extent is skipped rather than failing the build.
        if (!Finite(box.Center) || !Finite(box.HalfExtents)) continue;
        AddBox(tris, box, RC_WALKABLE_AREA);
    }
    if (input.GroundTriangles.size() % 3 != 0) {
        Fail(error, "ground triangles need three points each");
        return {};
    }
    for (size_t i = 0; i < input.GroundTriangles.size(); i += 3) {
        const Vector3 a = input.GroundTriangles[i], b = input.GroundTriangles[i + 1],
                      c = input.GroundTriangles[i + 2];
        if (!Finite(a) || !Finite(b) || !Finite(c)) continue;
        tris.Add(a, b, c, GroundArea(a, b, c, minUpCos));
    }
    // Tested before the obstacles go in, as they add only null areas and cannot supply ground.
    const bool anyWalkable = std::any_of(tris.Areas.begin(), tris.Areas.end(),
                                         [](unsigned char a) { return a == RC_WALKABLE_AREA; });
    if (!anyWalkable) {
        Fail(error, "no walkable ground");
        return {};
    }
    for (const NavBox& box : input.Obstacles) {
        if (!Finite(box.Center) || !Finite(box.HalfExtents)) continue;
        AddBox(tris, box, RC_NULL_AREA);
    }

    rcConfig cfg{};
    cfg.cs = s.CellSize;
    cfg.ch = s.CellHeight;
    cfg.walkableSlopeAngle = s.AgentMaxSlopeDegrees;
    // Recast wants whole cells, so each value is rounded to the cautious side: height and radius
    // up, climb down. With a cell height of 0.25, a height of 1.9 becomes 8 cells and a climb of
    // 0.9 becomes 3; with a cell size of 0.3, a radius of 0.5 becomes 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.AgentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.AgentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.AgentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.EdgeMaxLength / cfg.cs);
    cfg.maxSimplificationError = s.EdgeMaxError;
    // The region sizes are side lengths in cells while Recast compares areas, so a size of 8 means
    // 64 cells.
    cfg.minRegionArea = static_cast<int>(s.RegionMinSize * s.RegionMinSize);
    cfg.mergeRegionArea = static_cast<int>(s.RegionMergeSize * s.RegionMergeSize);
    // Detour refuses polygons with more vertices than this.
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    // The setting counts cells: 6 with a cell size of 0.3 samples every 1.8 units. Below 0.9
    // cells, 0 turns the extra height sampling off.
    cfg.detailSampleDist = s.DetailSampleDistance < 0.9f ? 0 : cfg.cs * s.DetailSampleDistance;
    cfg.detailSampleMaxError = cfg.ch * s.DetailSampleMaxError;
    const int vertCount = static_cast<int>(tris.Verts.size() / 3);
    const int triCount = static_cast<int>(tris.Areas.size());
    // Starts from the first vertex, so it needs a non-empty list; the walkable check above ensures
    // one.
    rcCalcBounds(tris.Verts.data(), vertCount, cfg.bmin, cfg.bmax);
    // Room above the highest surface so agents standing on it are not clipped by the grid.
    cfg.bmax[1] += s.AgentHeight;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // With a cell size of 0.25 the limit allows 1024 units a side.
    if (cfg.width <= 0 || cfg.height <= 0 || cfg.width > kMaxGridSide || cfg.height > kMaxGridSide) {
        Fail(error, "navmesh area too large for its cell size");
        return {};
    }

    rcContext ctx(false);
    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        Fail(error, "out of memory for the heightfield");
        return {};
    }
    // The last argument is the merge threshold: where spans merge with tops no further apart than
    // this, the higher area id wins. A walkable top thus survives the null-area sides that share
    // its edge.
    if (!rcRasterizeTriangles(&ctx, tris.Verts.data(), vertCount, tris.Indices.data(), tris.Areas.data(),
                              triCount, *solid, cfg.walkableClimb)) {
        Fail(error, "rasterising the geometry failed");
        return {};
    }
    // This filter makes a non-walkable span walkable when it is a small enough step above a
    // walkable one. The next two take walkability away from ledges and from spans without
    // headroom; run before it, their result could be undone.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    // Erosion has to precede the distance field and the regions, so that both see the shrunken
    // area and the polygons bound where an agent's centre may be. The regions grow from the
    // distance field. The border size is 0 because there is a single tile.
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf) ||
        !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        Fail(error, "building the walkable regions failed");
        return {};
    }
    RecastPtr<rcContourSet> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
        Fail(error, "building the contours failed");
        return {};
    }
    RecastPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) {
        Fail(error, "building the polygon mesh failed");
        return {};
    }
    RecastPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    // Heights are sampled from the compact heightfield, which therefore has to live until here.
    if (!dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
        Fail(error, "building the detail mesh failed");
        return {};
    }
    // Erosion can remove everything although walkable triangles went in, for example on a strip
    // narrower than twice the agent radius.
    if (pmesh->npolys == 0) {
        Fail(error, "no walkable ground left after removing obstacles");
        return {};
    }
    // Recast leaves the flags for the caller to fill. Without the walkable flag, the query filter
    // in NavMesh would pass over every polygon.
    for (int i = 0; i < pmesh->npolys; ++i) {
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;
    }

    // Holds plain pointers into `pmesh` and `dmesh`, so both must outlive the tile creation.
    // Fields left at zero mean no off-mesh connections, which the loader insists on.
    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // World units here, unlike the cell counts in `cfg`.
    params.walkableHeight = s.AgentHeight;
    params.walkableRadius = s.AgentRadius;
    params.walkableClimb = s.AgentMaxClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        Fail(error, "creating the Detour tile failed");
        return {};
    }
    std::vector<std::uint8_t> bytes = WrapNavMeshTile(data, static_cast<std::size_t>(dataSize));
    // The wrapper has copied the tile by now, and Detour's allocator has to take back its own
    // block.
    dtFree(data);
    return bytes;
}

}  // namespace engine::nav
