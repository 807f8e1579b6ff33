#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/WorldService.h"

namespace engine {

// One asynchronous scene load; awaitable from routines (IsDone).
class SceneLoad {
public:
    bool IsDone() const { return mDone; }
    bool Succeeded() const { return mSucceeded; }
    const std::string& SceneName() const { return mName; }

private:
    friend class SceneManager;
    std::string mName;
    long long mRequestedFrame = 0;
    bool mDone = false;
    bool mSucceeded = false;
};

// Loads scenes by name from the scene catalogue. A load completes at the start of step 6 of a later
// frame: every object not kept across loads is destroyed (OnDisable/OnDestroy run), then the scene
// file's objects are created and woken.
class SceneManager : public WorldService {
public:
    std::shared_ptr<SceneLoad> LoadSceneAsync(std::string name);
    const std::string& ActiveSceneName() const { return mActive; }
    // Grows by one with every scene that loads, so services can notice a new scene.
    int SceneGeneration() const { return mGeneration; }
    void BeforeRoutines() override;

private:
    std::vector<std::shared_ptr<SceneLoad>> mPending;
    std::string mActive;
    int mGeneration = 0;
};

}  // namespace engine
