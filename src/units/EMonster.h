#pragma once
#include <cstdint>

namespace game {

// A monster's rank, set by the spawner on the master client.
enum class EMonster : int32_t {
    NORMAL = 0,
    ELITE = 1,
    BOSS = 2,
    MAX = 3,  // the count of ranks
};

}  // namespace game
