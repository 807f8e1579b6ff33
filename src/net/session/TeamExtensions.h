#pragma once
// A member's team in a two-team room: the room property nickname + "Team" (one byte, an ETeam),
// written by the member's own client.
#include <string>

#include "engine/net/RealtimeClient.h"
#include "src/records/ETeam.h"

namespace game {

class TeamExtensions {
public:
    TeamExtensions() = delete;

    // The member's team in the current room; None without the property, or for a value that is
    // no team (peers write it).
    static ETeam GetTeam(const engine::net::Player& player);
    // The same read from a copy of the room's properties, for code that works without a client.
    static ETeam TeamIn(const engine::net::PropertyTable& roomProperties, const std::string& nickname);
    // Writes the member's team when it differs; refused (warning) unless the client is connected
    // and ready.
    static void SetTeam(const engine::net::Player& player, ETeam team);
};

}  // namespace game
