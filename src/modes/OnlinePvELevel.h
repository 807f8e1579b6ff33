#pragma once
// Stand-in: the PvE level, as far as the battle interface tells the running mode by its Instance and
// ends the match once through its win and lose hooks.
#include "src/modes/GameLevel.h"

namespace game {

class OnlinePvELevel : public GameLevel {
public:
    static OnlinePvELevel* Instance();
    void OnAwake() override;
    void OnWin() override;
    void OnLose() override;
};

}  // namespace game
