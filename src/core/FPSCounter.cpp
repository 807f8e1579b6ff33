/*
 * Counts frames against the real-time clock and rewrites the text on its own object after each
 * period.
 */
#include "src/core/FPSCounter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"

namespace game {
namespace {
const auto kReg = engine::Reflect<FPSCounter>("FPSCounter").Base<engine::Behaviour>();
}  // namespace

void FPSCounter::Awake() {
    mTextFps = GetComponent<engine::Text>();
}

void FPSCounter::Start() {
    mFpsNextPeriod = engine::Time::realtimeSinceStartup() + FpsMeasurePeriod;
}

void FPSCounter::Update() {
    ++mFpsAccumulator;
    if (engine::Time::realtimeSinceStartup() <= mFpsNextPeriod) return;
    // 30 frames in a 0.5 s period give 60; the frame that passes the deadline is counted too.
    mCurrentFps = static_cast<int>(static_cast<float>(mFpsAccumulator) / FpsMeasurePeriod);
    mFpsAccumulator = 0;
    // Steps from the old deadline, not from now, so a late frame does not shift the schedule.
    mFpsNextPeriod += FpsMeasurePeriod;
    if (engine::Text* text = mTextFps.Get()) text->text = engine::Log::Format("{0} FPS", mCurrentFps);
}

}  // namespace game
