#pragma once
#include "src/modes/OnlineTeamLevel.h"

namespace game {

// The bounty hunting mode of the team levels: its goal line and its result window.
class OnlineTeamBountyLevel : public OnlineTeamLevel {
public:
    static constexpr const char* kGoal =
        "目标: <color=#FF0000>击杀</color>敌方玩家收集<color=#FF0000>赏金</color>";

    static OnlineTeamBountyLevel* Instance();

    void OnLoadingFinished() override;
    void OnAwake() override;
    void OnWin() override;
    void OnLose() override;
};

}  // namespace game
