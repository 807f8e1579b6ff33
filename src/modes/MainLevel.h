#pragma once
// Stand-in: the lobby level, as far as start-up and the session need it: it publishes its Instance
// while its scene runs and hides the veil when it starts. The game modes replace it.
#include "src/modes/BaseLevel.h"

namespace game {

class MainLevel : public BaseLevel {
public:
    static MainLevel* Instance();
    void Awake() override;
    void Start() override;
};

}  // namespace game
