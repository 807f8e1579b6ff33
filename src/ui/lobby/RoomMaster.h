#pragma once
// What the waiting windows ask of the room they wait in.
#include <cstdint>
#include <optional>

namespace game::RoomMaster {

// The actor is the room's master client now: only the master starts a match, so a start that any
// other member sends is not obeyed.
bool IsMaster(std::int64_t actor);
// The room's int property, when the client is in a room that holds one under key.
std::optional<std::int32_t> RoomInt(const char* key);

}  // namespace game::RoomMaster
