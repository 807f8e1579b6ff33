#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "engine/ai/nav/NavCrowd.h"
#include "engine/ai/nav/NavMesh.h"
#include "engine/ai/nav/NavPath.h"
#include "engine/assets/Asset.h"
#include "engine/core/WorldService.h"

namespace engine::nav {

// A scene's stored navmesh ("<scene>.navmesh.bytes" beside the scene file).
class NavMeshAsset : public Asset {
public:
    std::vector<std::uint8_t> Bytes;
};

// The navigation of one world: the scene's navmesh, the crowd of its agents, and the path
// requests waiting for their answer. Get it with World::Get<NavigationService>().
// When a scene loads, its stored navmesh replaces the world's (a scene without one leaves the world
// without navmesh). Frame step 6 (before routines): path requests made on earlier frames are answered (their
// callbacks run there, so an answer never arrives inside the call that asked), then the crowd
// steers every agent for this frame's time.
class NavigationService : public WorldService {
public:
    using PathCallback = std::function<void(const NavPath&)>;

    // Replaces the navmesh with a stored one (an asset next to the scene). Damaged bytes are
    // logged and leave the world without navmesh. Agents move to the new crowd on their next use.
    bool LoadNavMesh(std::span<const std::uint8_t> bytes);
    void ClearNavMesh();
    const NavMesh* Mesh() const { return mMesh.get(); }
    // None without navmesh.
    NavCrowd* Crowd() { return mCrowd.get(); }
    // Changes each time the crowd is replaced, so agents know to join the new one.
    std::uint32_t CrowdGeneration() const { return mCrowdGeneration; }

    // Queues a path query; `callback` runs on a later frame with the path (an error path when
    // there is no navmesh). Returns an id for Cancel.
    std::uint64_t RequestPath(Vector3 start, Vector3 end, const NavPathOptions& options,
                              PathCallback callback);
    void Cancel(std::uint64_t id);

    void BeforeRoutines() override;

private:
    struct Request {
        std::uint64_t Id;
        long long Frame;
        Vector3 Start, End;
        NavPathOptions Options;
        PathCallback Callback;
    };

    std::unique_ptr<NavMesh> mMesh;
    std::unique_ptr<NavCrowd> mCrowd;
    std::uint32_t mCrowdGeneration = 0;
    std::vector<Request> mRequests;
    std::uint64_t mNextId = 1;
    int mSceneGeneration = 0;
};

}  // namespace engine::nav
