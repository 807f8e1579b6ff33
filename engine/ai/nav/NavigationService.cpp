/*
 * Keeps one world's navmesh, the crowd built on it and a queue of path requests. BeforeRoutines
 * drives it: it swaps the navmesh when the scene generation has moved, then answers the requests
 * queued on earlier frames, then updates the crowd. Loading and clearing both raise the crowd
 * generation, so a holder of the old crowd can notice that it is gone.
 */
#include "engine/ai/nav/NavigationService.h"

#include <exception>

#include "engine/assets/Resources.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine::nav {
namespace {
const AssetLoaderRegistration kNavMeshLoader{
    {"navmesh.bytes", typeid(NavMeshAsset),
     [](const std::vector<uint8_t>& bytes, const std::string&) -> std::shared_ptr<Asset> {
         // Only the raw bytes are kept here; parsing waits for LoadNavMesh, which logs damaged
         // data.
         auto asset = std::make_shared<NavMeshAsset>();
         asset->Bytes = bytes;
         return asset;
     }}};
}  // namespace

bool NavigationService::LoadNavMesh(std::span<const std::uint8_t> bytes) {
    ClearNavMesh();
    std::string error;
    mMesh = NavMesh::Load(bytes, &error);
    if (!mMesh) {
        Log::Error("NavigationService: navmesh refused: {0}", error);
        return false;
    }
    mCrowd = std::make_unique<NavCrowd>(*mMesh);
    ++mCrowdGeneration;
    return true;
}

void NavigationService::ClearNavMesh() {
    // The crowd was built on *mMesh, so it goes before the mesh.
    mCrowd.reset();
    mMesh.reset();
    ++mCrowdGeneration;
}

std::uint64_t NavigationService::RequestPath(Vector3 start, Vector3 end, const NavPathOptions& options,
                                             PathCallback callback) {
    const std::uint64_t id = mNextId++;
    mRequests.push_back({id, Time::frameCount(), start, end, options, std::move(callback)});
    return id;
}

void NavigationService::Cancel(std::uint64_t id) {
    std::erase_if(mRequests, [id](const Request& r) { return r.Id == id; });
}

void NavigationService::BeforeRoutines() {
    World& world = World::Current();
    if (auto* scenes = world.Find<SceneManager>(); scenes && scenes->SceneGeneration() != mSceneGeneration) {
        mSceneGeneration = scenes->SceneGeneration();
        auto stored = std::dynamic_pointer_cast<NavMeshAsset>(
            world.Get<Resources>().LoadScene(scenes->ActiveSceneName(), typeid(NavMeshAsset)));
        if (stored)
            LoadNavMesh(stored->Bytes);
        else
            ClearNavMesh();
    }
    const long long frame = Time::frameCount();
    // Callbacks may ask for new paths; those wait for the next frame.
    std::vector<Request> due;
    std::erase_if(mRequests, [&](Request& r) {
        // A request made on frame 10 stays queued while frame is 10 and is taken out once it is
        // 11.
        if (r.Frame >= frame) return false;
        due.push_back(std::move(r));
        return true;
    });
    for (Request& r : due) {
        const NavPath path =
            mMesh ? mMesh->FindPath(r.Start, r.End, r.Options) : FailedPath(r.Start, r.End, kNoNavMeshText);
        // A callback that throws a std::exception is logged, and the remaining requests and the
        // crowd still get their turn.
        try {
            if (r.Callback) r.Callback(path);
        } catch (const std::exception& e) {
            Log::Error("NavigationService: path callback failed: {0}", e.what());
        }
    }
    if (mCrowd) mCrowd->Update(Time::deltaTime());
}

}  // namespace engine::nav
