/*
 * Loads a stored navmesh into Detour and answers path and nearest-point queries on it. Load has
 * the bytes unwrapped and checked first, then passes them to a Detour mesh and sets up the one
 * query object and filter that later lookups share. FindPath snaps both ends onto polygons,
 * searches a polygon corridor between them, pulls it straight into corner points and may subdivide
 * the stretches. A failure on the way ends in a path that carries an error text and no points.
 */
#include "engine/ai/nav/NavMesh.h"

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <cmath>
#include <cstring>

#include "engine/ai/nav/NavMeshFormat.h"

namespace engine::nav {
namespace {

// A search that runs out of nodes before it reaches the end gives a partial corridor, which
// FindPath reports as no path.
constexpr int kMaxQueryNodes = 4096;
// A corridor longer than this is cut before the end polygon, so it fails the same end check.
constexpr int kMaxPathPolys = 1024;
constexpr int kMaxStraightPoints = 256;
// A subdivided path never grows past this, whatever MaxSegmentLength asks for.
constexpr std::size_t kMaxPathPoints = 4096;

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Appends `to` and, before it, evenly spaced points; `from` is expected to be in `out` already. A
// length of 10 with a maximum of 4 gives ceil(2.5) = 3 pieces, so points go in at 1/3 and 2/3 of
// the way.
void AppendSubdivided(std::vector<Vector3>& out, Vector3 from, Vector3 to, float maxLength) {
    if (maxLength > 0) {
        const float length = To2D(to - from).Magnitude();
        const int pieces = static_cast<int>(std::ceil(length / maxLength));
        for (int i = 1; i < pieces && out.size() < kMaxPathPoints; ++i) {
            out.push_back(from + (to - from) * (static_cast<float>(i) / static_cast<float>(pieces)));
        }
    }
    // Added even when the cap has stopped the points in between, so the path still reaches its
    // corner.
    out.push_back(to);
}

}  // namespace

NavPath FailedPath(Vector3 start, Vector3 end, const char* text) {
    NavPath path;
    path.StartPoint = start;
    path.EndPoint = end;
    path.Error = true;
    path.ErrorText = text;
    return path;
}

struct NavMesh::Impl {
    dtNavMesh* Mesh = nullptr;
    dtNavMeshQuery* Query = nullptr;
    dtQueryFilter Filter;

    // The query refers to the mesh, so it goes first. Either may still be null when Load gives up
    // early.
    ~Impl() {
        dtFreeNavMeshQuery(Query);
        dtFreeNavMesh(Mesh);
    }

    dtPolyRef Nearest(Vector3 p, Vector3 extents, float* nearest) const {
        dtPolyRef ref = 0;
        // A NaN or infinite point counts as off the mesh and never reaches Detour.
        if (!Finite(p)) return 0;
        const float centre[3] = {p.x, p.y, p.z};
        const float ext[3] = {extents.x, extents.y, extents.z};
        if (dtStatusFailed(Query->findNearestPoly(centre, ext, &Filter, &ref, nearest))) return 0;
        return ref;
    }
};

NavMesh::NavMesh(std::unique_ptr<Impl> impl) : mImpl(std::move(impl)) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
NavMesh::~NavMesh() = default;

std::unique_ptr<NavMesh> NavMesh::Load(std::span<const std::uint8_t> bytes, std::string* error) {
    std::string fault;
    std::vector<std::uint8_t> tile = UnwrapNavMeshTile(bytes, fault);
    if (tile.empty()) {
        if (error) *error = fault;
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->Mesh = dtAllocNavMesh();
    impl->Query = dtAllocNavMeshQuery();
    // Must come from dtAlloc, since DT_TILE_FREE_DATA makes the mesh release it with Detour's own
    // allocator.
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(tile.size()), DT_ALLOC_PERM));
    if (!impl->Mesh || !impl->Query || !data) {
        dtFree(data);
        if (error) *error = "out of memory for the navmesh";
        return nullptr;
    }
    std::memcpy(data, tile.data(), tile.size());
    // The mesh owns `data` only once it has accepted the tile.
    if (dtStatusFailed(impl->Mesh->init(data, static_cast<int>(tile.size()), DT_TILE_FREE_DATA))) {
        dtFree(data);
        if (error) *error = "Detour refused the navmesh";
        return nullptr;
    }
    // From here on the mesh owns the tile data, so a failure only has to let `impl` go.
    if (dtStatusFailed(impl->Query->init(impl->Mesh, kMaxQueryNodes))) {
        if (error) *error = "out of memory for the navmesh query";
        return nullptr;
    }
    impl->Filter.setIncludeFlags(kWalkableFlag);
    impl->Filter.setExcludeFlags(0);
    return std::unique_ptr<NavMesh>(new NavMesh(std::move(impl)));
}

NavPath NavMesh::FindPath(Vector3 start, Vector3 end, const NavPathOptions& options) const {
    float from[3], to[3];
    const dtPolyRef startRef = mImpl->Nearest(start, options.SearchExtents, from);
    if (!startRef) return FailedPath(start, end, kStartOffMeshText);
    const dtPolyRef endRef = mImpl->Nearest(end, options.SearchExtents, to);
    if (!endRef) return FailedPath(start, end, kEndOffMeshText);

    dtPolyRef polys[kMaxPathPolys];
    int polyCount = 0;
    // Detour counts a partial result as success, so the status alone does not prove that the end
    // was reached.
    const dtStatus status =
        mImpl->Query->findPath(startRef, endRef, from, to, &mImpl->Filter, polys, &polyCount, kMaxPathPolys);
    // A partial corridor ends somewhere else than asked: for the caller that is no path.
    if (dtStatusFailed(status) || polyCount == 0 || polys[polyCount - 1] != endRef) {
        return FailedPath(start, end, kNoPathText);
    }
    float corners[kMaxStraightPoints * 3];
    int cornerCount = 0;
    if (dtStatusFailed(mImpl->Query->findStraightPath(from, to, polys, polyCount, corners, nullptr, nullptr,
                                                      &cornerCount, kMaxStraightPoints)) ||
        cornerCount == 0) {
        return FailedPath(start, end, kNoPathText);
    }
    NavPath path;
    path.StartPoint = start;
    path.EndPoint = end;
    path.VectorPath.push_back({corners[0], corners[1], corners[2]});
    for (int i = 1; i < cornerCount; ++i) {
        // The last point is passed by value, so it survives when the vector reallocates inside the
        // call.
        AppendSubdivided(path.VectorPath, path.VectorPath.back(),
                         {corners[3 * i], corners[3 * i + 1], corners[3 * i + 2]}, options.MaxSegmentLength);
    }
    // A lone corner is repeated, so a successful path has at least two points.
    if (path.VectorPath.size() == 1) path.VectorPath.push_back(path.VectorPath.front());
    return path;
}

std::optional<Vector3> NavMesh::NearestPoint(Vector3 point, Vector3 extents) const {
    float nearest[3];
    if (!mImpl->Nearest(point, extents, nearest)) return std::nullopt;
    return Vector3{nearest[0], nearest[1], nearest[2]};
}

// The mesh stays owned by this object and dies with it.
dtNavMesh* NavMesh::Detour() const {
    return mImpl->Mesh;
}

}  // namespace engine::nav
