/*
 * Walks the scene sources and turns each scene with ground into a navmesh file at the mirrored
 * path of the output folder. A scene is parsed, instantiated in a temporary world, and its box
 * colliders are sorted by layer into ground and obstacles for the navmesh builder. A scene that
 * cannot be built or written adds an error, and the walk goes on with the next one.
 */
#include "tools/content/navmesh/SceneNavMesh.h"

#include <fstream>

#include "engine/ai/nav/NavMeshBuilder.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"

namespace tumbleroo::content {
namespace fs = std::filesystem;
namespace {

// The collider's box in world space, turned about the vertical axis only (scenery stands upright).
engine::nav::NavBox WorldBox(const engine::BoxCollider& box) {
    const engine::Transform& t = box.transform();
    engine::Vector3 scale = t.lossyScale();
    // Scale multiplies component by component, and the box is handed on as half sizes: size (2, 1,
    // 4) under scale (3, 1, 0.5) is (6, 1, 2), passed as (3, 0.5, 1).
    engine::Vector3 size = engine::Vector3::Scale(box.size(), scale);
    return {t.TransformPoint(box.center()), size * 0.5f, t.eulerAngles().y};
}

}  // namespace

int BuildSceneNavMeshes(const fs::path& sceneSources, const fs::path& sceneOutput,
                        std::vector<std::string>& errors) {
    std::error_code ec;
    if (!fs::is_directory(sceneSources, ec)) return 0;
    const int ground = engine::LayerMask::NameToLayer("Ground");
    const int obstruct = engine::LayerMask::NameToLayer("Obstruct");
    const int obstructBox = engine::LayerMask::NameToLayer("ObstructBox");
    int written = 0;
    for (auto it = fs::recursive_directory_iterator(sceneSources, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::string file = it->path().filename().string();
        if (!it->is_regular_file() || !file.ends_with(".scene.json")) continue;
        auto bytes = engine::ReadFileBytes(it->path());
        std::string error;
        auto scene = engine::SceneAsset::Parse({reinterpret_cast<const char*>(bytes.data()), bytes.size()},
                                               it->path().string(), error);
        if (!scene) continue;  // reported by the validation
        // The scene is built in a world of its own so that transforms and colliders are the ones the
        // client will have.
        engine::World world;
        // InstantiateNode is given no world, so the scope has to be open before the roots are
        // created. Declared after world, it also ends before world is destroyed.
        engine::World::Scope scope(world);
        for (const auto& root : scene->roots) engine::InstantiateNode(root, scene->source, nullptr);
        engine::nav::NavBuildInput input;
        for (engine::GameObject* root : world.RootObjects())
            for (engine::BoxCollider* box : root->GetComponentsInChildren<engine::BoxCollider>(true)) {
                if (box->isTrigger()) continue;
                int layer = box->gameObject().layer();
                if (layer == ground)
                    input.Ground.push_back(WorldBox(*box));
                else if (layer == obstruct || layer == obstructBox)
                    input.Obstacles.push_back(WorldBox(*box));
            }
        if (input.Ground.empty()) continue;
        std::string buildError;
        std::vector<uint8_t> navmesh = engine::nav::BuildNavMesh(input, &buildError);
        if (navmesh.empty()) {
            errors.push_back(it->path().string() + ": navmesh: " + buildError);
            continue;
        }
        fs::path relative = it->path().lexically_relative(sceneSources);
        // stem() would drop only ".json", so the whole suffix is cut by length:
        // "a/Arena.scene.json" becomes "a/Arena.navmesh.bytes".
        std::string stem = file.substr(0, file.size() - std::string(".scene.json").size());
        fs::path target = sceneOutput / relative.parent_path() / (stem + ".navmesh.bytes");
        // A failure here needs no test of its own, because the stream below then fails to open and
        // is reported. The iterator's increment sets ec anew before the loop condition reads it.
        fs::create_directories(target.parent_path(), ec);
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(navmesh.data()),
                  static_cast<std::streamsize>(navmesh.size()));
        if (!out)
            errors.push_back(target.string() + ": cannot write");
        else
            ++written;
    }
    return written;
}

}  // namespace tumbleroo::content
