#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "engine/ai/nav/NavPath.h"

class dtNavMesh;

namespace engine::nav {

// A loaded Detour navmesh with its query object. Main thread only.
class NavMesh {
public:
    // Reads the stored form written by BuildNavMesh. Damaged or foreign bytes give none and set
    // `error`.
    static std::unique_ptr<NavMesh> Load(std::span<const std::uint8_t> bytes, std::string* error = nullptr);

    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    NavPath FindPath(Vector3 start, Vector3 end, const NavPathOptions& options = {}) const;

    // The point of the mesh nearest to `point` within `extents`, if any.
    std::optional<Vector3> NearestPoint(Vector3 point, Vector3 extents = {2.0f, 4.0f, 2.0f}) const;

    dtNavMesh* Detour() const;

private:
    struct Impl;
    explicit NavMesh(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> mImpl;
};

}  // namespace engine::nav
