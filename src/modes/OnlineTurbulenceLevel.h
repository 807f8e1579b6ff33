#pragma once
// Stand-in: the free-for-all level, as far as the battle interface tells the running mode by its Instance and
// ends the match once through its win and lose hooks.
#include "src/modes/GameLevel.h"

namespace game {

class OnlineTurbulenceLevel : public GameLevel {
public:
    static OnlineTurbulenceLevel* Instance();
    void OnAwake() override;
    void OnWin() override;
    void OnLose() override;
};

}  // namespace game
