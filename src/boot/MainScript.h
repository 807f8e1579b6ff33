#pragma once
#include <string>

#include "engine/core/Async.h"
#include "engine/core/Behaviour.h"

namespace game {

// The bootstrap component of the first scene. Its object lives through every scene load and
// carries the scene loader while a change runs. Before its first frame it runs the launch
// sequence, which ends by opening the update window; it also relays the platform's pause, resume
// and quit notices.
class MainScript : public engine::Behaviour {
public:
    static constexpr int kTargetFrameRate = 60;
    // The analytics app id: 16 lower-case letters and digits.
    std::string AnalyticsAppId = "tumbleroo0client";

    static MainScript* Instance();

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    engine::FireAndForget OpenUpdateWindow();
};

}  // namespace game
