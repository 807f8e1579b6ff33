#pragma once
#include "src/modes/OnlineTeamLevel.h"

namespace game {

// The crystal collection mode of the team levels: its goal line and its result window.
class OnlineTeamCrystalLevel : public OnlineTeamLevel {
public:
    static constexpr const char* kGoal = "目标: 收集<color=#FF0000>10点水晶</color>";

    static OnlineTeamCrystalLevel* Instance();

    void OnLoadingFinished() override;
    void OnAwake() override;
    void OnWin() override;
    void OnLose() override;
};

}  // namespace game
