#pragma once
#include "src/modes/OnlineTeamLevel.h"

namespace game {

// The capture point mode of the team levels: its goal line and its result window.
class OnlineTeamCarryLevel : public OnlineTeamLevel {
public:
    static constexpr const char* kGoal = "目标: <color=#FF0000>占领</color>中心点";

    static OnlineTeamCarryLevel* Instance();

    void OnLoadingFinished() override;
    void OnAwake() override;
    void OnWin() override;
    void OnLose() override;
};

}  // namespace game
