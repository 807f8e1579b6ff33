#pragma once
// The teams of a room: carried by the scoreboard records and used by the team logic of the session.
#include <cstdint>

namespace game {

enum class ETeam : std::uint8_t {
    None = 0,
    Red = 1,
    Blue = 2,
    Max = 3,
};

}  // namespace game
