#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace game {

// An on-screen frame rate, counted over periods of 0.5 s of real time.
class FPSCounter : public engine::Behaviour {
public:
    static constexpr float FpsMeasurePeriod = 0.5f;

    void Awake() override;
    void Start() override;
    void Update() override;
    int CurrentFps() const { return mCurrentFps; }

private:
    int mFpsAccumulator = 0;
    float mFpsNextPeriod = 0;
    int mCurrentFps = 0;
    engine::Ref<engine::Text> mTextFps;
};

}  // namespace game
