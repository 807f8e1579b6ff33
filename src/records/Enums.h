#pragma once
// Enums carried inside the game server's records. They travel as int32 varints; the underlying types
// are fixed so that a record's layout and a peer's out-of-range value are both well defined.
#include <cstdint>

namespace game {

// Which ranking a RequestRanksDataCmd asks for. There is no 0: a request without the field reads 0.
enum class RankType : std::int32_t {
    Fraction = 1,
    Mvp = 2,
    Pve = 3,
};

// State of one daily task. TS_Underway is 0, so it is never written.
enum class TaskState : std::int32_t {
    TS_Underway = 0,
    TS_Finished = 1,
    TS_Received = 2,
};

}  // namespace game
