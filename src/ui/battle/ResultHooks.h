#pragma once
// What the match result windows ask of the lobby windows above them.
#include <memory>

#include "src/core/Hook.h"
#include "src/records/PlayerData.h"

namespace game {

class ResultHooks {
public:
    ResultHooks() = delete;

    // Opens the card of that player over the scoreboard.
    static Hook<void(std::shared_ptr<PlayerData>)>& OpenPlayerCard() {
        static Hook<void(std::shared_ptr<PlayerData>)> hook;
        return hook;
    }
};

}  // namespace game
