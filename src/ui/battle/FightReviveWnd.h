#pragma once
// The revive countdown, opened by the level when the local hero dies: who killed the hero (or the
// air raid), the seconds left, and the revive when the count reaches zero. Closing it any other way
// (a scene change) ends the count without reviving.
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/ui/framework/BaseWindow.h"

namespace game {

class Unit;

class FightReviveWnd : public BaseWindow {
public:
    static constexpr const char* kTweenId = "Revive";
    static constexpr float kDeerRevive = 0.8f;  // the pet Deer shortens the wait

    void Awake() override;
    void Start() override;
    void OnWindowClose() override;

    // "你被<color=#FF0000FF>{0}</color>击杀了" with the killer's name.
    static std::string KilledBy(const std::string& killer);
    // The line of a death in an online mode; empty when the template's line stays.
    static std::string Cause(const Unit& local);

    float ReviveTime() const { return mReviveTime; }

private:
    engine::Ref<engine::Text> mTextDesc, mTextTime;
    engine::Ref<engine::Image> mImageFill;
    float mReviveTime = 0;
};

}  // namespace game
