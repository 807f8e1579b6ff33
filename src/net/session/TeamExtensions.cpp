/*
 * Turns the byte stored under a member's key into a team, and writes it back through the current
 * world's client. GetTeam finds the room and leaves the decoding to TeamIn; SetTeam compares with
 * GetTeam first and sends only a change. No team is cached here.
 */
#include "src/net/session/TeamExtensions.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/NetworkService.h"
#include "src/net/session/RoomKeys.h"

namespace game {

namespace {

// Null without a world or a service: GetTeam then reads None and SetTeam refuses.
engine::net::RealtimeClient* CurrentClient() {
    engine::World* world = engine::World::TryCurrent();
    auto* service = world ? world->Find<engine::NetworkService>() : nullptr;
    return service ? &service->Client() : nullptr;
}

}  // namespace

ETeam TeamExtensions::GetTeam(const engine::net::Player& player) {
    auto* client = CurrentClient();
    const auto* room = client ? client->CurrentRoom() : nullptr;
    return room ? TeamIn(room->properties, player.nickname) : ETeam::None;
}

ETeam TeamExtensions::TeamIn(const engine::net::PropertyTable& roomProperties, const std::string& nickname) {
    auto it = roomProperties.find(nickname + RoomKeys::Team);
    if (it == roomProperties.end()) return ETeam::None;
    const auto* value = it->second.Get<std::uint8_t>();
    if (!value) return ETeam::None;
    // Max (3) or a stray 9 ends in default, so callers that index by team see just None, Red or
    // Blue.
    switch (static_cast<ETeam>(*value)) {
        case ETeam::Red:
            return ETeam::Red;
        case ETeam::Blue:
            return ETeam::Blue;
        default:
            return ETeam::None;
    }
}

void TeamExtensions::SetTeam(const engine::net::Player& player, ETeam team) {
    auto* client = CurrentClient();
    if (!client || !client->IsConnectedAndReady()) {
        engine::Log::Warning("JoinTeam was called in state: {0}. Not connectedAndReady.",
                             client ? engine::net::ClientStateName(client->State()) : "Disconnected");
        return;
    }
    // A missing property reads as None too, so setting None on a member without one sends nothing.
    if (GetTeam(player) == team) return;
    client->SetRoomProperties(
        {{player.nickname + RoomKeys::Team, engine::net::Value(static_cast<std::uint8_t>(team))}});
}

}  // namespace game
