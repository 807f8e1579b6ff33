/*
 * Answers questions about the current room from the network client's state. With no network
 * service or no room, IsMaster is false and RoomInt yields none.
 */
#include "src/ui/lobby/RoomMaster.h"

#include "engine/core/World.h"
#include "engine/net/NetworkService.h"

namespace game::RoomMaster {
namespace {
const engine::net::Room* CurrentRoom() {
    auto* network = engine::World::Current().Find<engine::NetworkService>();
    return network ? network->Client().CurrentRoom() : nullptr;
}
}  // namespace

bool IsMaster(std::int64_t actor) {
    const engine::net::Room* room = CurrentRoom();
    // Actor 0 never counts as master, even if the room's masterActor is 0 too.
    return room && actor != 0 && room->masterActor == actor;
}

std::optional<std::int32_t> RoomInt(const char* key) {
    const engine::net::Room* room = CurrentRoom();
    if (!room) return std::nullopt;
    auto it = room->properties.find(key);
    if (it == room->properties.end()) return std::nullopt;
    // A property of another type yields none, just like an absent one.
    const std::int32_t* value = it->second.Get<std::int32_t>();
    return value ? std::optional(*value) : std::nullopt;
}

}  // namespace game::RoomMaster
