/*
 * Queues scene loads by name and carries them out in request order from BeforeRoutines, in a later
 * frame than the request. A load swaps the current scene's objects for those of the scene file,
 * while a missing scene leaves the current one in place and ends the load without success.
 */
#include "engine/assets/SceneManager.h"

#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/World.h"

namespace engine {

std::shared_ptr<SceneLoad> SceneManager::LoadSceneAsync(std::string name) {
    auto load = std::make_shared<SceneLoad>();
    load->mName = std::move(name);
    load->mRequestedFrame = World::Current().Time().frameCount;
    mPending.push_back(load);
    return load;
}

void SceneManager::BeforeRoutines() {
    World& world = World::Current();
    // A load requested while the new objects wake carries this frame's number, so it waits for a
    // later frame.
    while (!mPending.empty() && mPending.front()->mRequestedFrame < world.Time().frameCount) {
        auto load = mPending.front();
        mPending.erase(mPending.begin());
        auto scene = std::dynamic_pointer_cast<SceneAsset>(
            world.Get<Resources>().LoadScene(load->mName, typeid(SceneAsset)));
        load->mDone = true;
        if (!scene) {
            Log::Error("SceneManager: no scene {0}", load->mName);
            continue;
        }
        world.ReplaceScene();
        mActive = load->mName;
        ++mGeneration;
        for (const TemplateNode& root : scene->roots) InstantiateNode(root, scene->source, nullptr);
        for (const SceneAsset::TemplateRoot& root : scene->templateRoots)
            InstantiateTemplateRoot(root, scene->source);
        load->mSucceeded = true;
    }
}

}  // namespace engine
