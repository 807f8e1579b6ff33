#pragma once
// Stand-in: the player card, in the smallest form the lobby level drives. The lobby interface
// replaces it with its own.
#include <utility>

#include "src/records/PlayerData.h"
#include "src/ui/framework/BaseWindow.h"

namespace game {

class UserInfoWnd : public BaseWindow {
public:
    void Bind(PlayerData playerData) { mPlayerData = std::move(playerData); }
    const PlayerData& Data() const { return mPlayerData; }

private:
    PlayerData mPlayerData;
};

}  // namespace game
