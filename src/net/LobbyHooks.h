#pragma once
// What the session asks of the lobby windows above it. The lobby fills these hooks.
#include "src/core/Hook.h"

namespace game {

class LobbyHooks {
public:
    LobbyHooks() = delete;

    // Whether the matchmaking or the private room window is open.
    static Hook<bool()>& WaitingForMatch() {
        static Hook<bool()> hook;
        return hook;
    }
    // Opens the reconnection window, which takes the player back into the room's level.
    static Hook<void()>& OpenReconnection() {
        static Hook<void()> hook;
        return hook;
    }
    // The bag of the cache changed: the windows that show it redraw.
    static Hook<void()>& BackPackChanged() {
        static Hook<void()> hook;
        return hook;
    }
};

}  // namespace game
