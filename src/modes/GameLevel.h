#pragma once
// Stand-in: the base of every battle level, as far as the session needs it: it publishes its Instance
// while its scene runs. The game modes replace it.
#include "src/modes/BaseLevel.h"

namespace game {

class GameLevel : public BaseLevel {
public:
    static GameLevel* Instance();
    void Awake() override;
};

}  // namespace game
