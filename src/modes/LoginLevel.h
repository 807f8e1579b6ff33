#pragma once
// Stand-in: the login level, as far as start-up and the session need it: it publishes its Instance
// while its scene runs, connects, and runs its start handler. The game modes replace it.
#include <functional>

#include "src/modes/BaseLevel.h"

namespace game {

class LoginLevel : public BaseLevel {
public:
    using StartEventHandler = std::function<void()>;
    static LoginLevel* Instance();
    // Run once, and cleared, when the login level next starts.
    static StartEventHandler& StartHandler();

    void Awake() override;
    void Start() override;
};

}  // namespace game
