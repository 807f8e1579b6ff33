#pragma once
// The login, lobby and battle level classes, as far as start-up and the session need them: each
// publishes its Instance while its scene runs, the login level connects and runs its start handler,
// the lobby level hides the veil. The game modes replace these with the full level classes.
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

class MainLevel : public BaseLevel {
public:
    static MainLevel* Instance();
    void Awake() override;
    void Start() override;
};

// The base of every battle level.
class GameLevel : public BaseLevel {
public:
    static GameLevel* Instance();
    void Awake() override;
};

}  // namespace game
