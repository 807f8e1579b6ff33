#pragma once
#include <functional>

#include "engine/core/Async.h"
#include "src/modes/BaseLevel.h"

namespace game {

// The login scene's level: the server notice on the first visit of a run (the login window on
// later ones), then the session's connection, then the start handler a step that had to come back
// here left for it.
class LoginLevel : public BaseLevel {
public:
    using StartEventHandler = std::function<void()>;

    static LoginLevel* Instance();
    // True once the login level has started in this run.
    static bool FirstStart();
    // Run once, and cleared, when the login level next starts.
    static StartEventHandler& StartHandler();

    void OnAwake() override;
    void OnStart() override;

private:
    engine::FireAndForget StartAsync();
};

}  // namespace game
