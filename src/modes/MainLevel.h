#pragma once
#include <functional>

#include "engine/core/Async.h"
#include "src/modes/BaseLevel.h"

namespace game {

// The lobby scene's level: the main menu behind the loading veil, or, when a step left a start
// handler for the lobby, that handler in its place.
class MainLevel : public BaseLevel {
public:
    using StartEventHandler = std::function<void()>;

    static MainLevel* Instance();
    // Run once, and cleared, when the lobby level next starts (instead of the main menu).
    static StartEventHandler& StartHandler();

    void OnAwake() override;
    void OnStart() override;

private:
    engine::FireAndForget StartAsync();
};

}  // namespace game
