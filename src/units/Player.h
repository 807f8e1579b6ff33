#pragma once
// Stand-in: a hero, as far as the lobby's model preview reads it: it takes the account it shows.
// The units bring the real class.
#include <memory>

#include "src/units/Unit.h"

namespace game {

struct PlayerData;

class Player : public Unit {
public:
    const std::shared_ptr<game::PlayerData>& PlayerData() const { return mPlayerData; }
    void PlayerData(std::shared_ptr<game::PlayerData> data) { mPlayerData = std::move(data); }

private:
    std::shared_ptr<game::PlayerData> mPlayerData;
};

}  // namespace game
