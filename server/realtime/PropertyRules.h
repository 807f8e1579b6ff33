#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/net/Value.h"

namespace tumbleroo::server::realtime {

// Bounds on the custom properties a room keeps. A write that would pass one is refused whole.
struct PropertyLimits {
    size_t maxValueBytes = 4096;       // one key with its value, as written on the wire
    size_t maxWriteBytes = 4096;       // all entries of one write
    size_t maxRoomBytes = 128 * 1024;  // a room's properties in total
    size_t maxRoomKeys = 512;          // a room's keys (well below what a snapshot reader takes)
    size_t maxLobbyBytes = 4096;       // the lobby-visible part of one room (its row in room lists)
    size_t maxLobbyKeys = 16;          // keys a room may name as lobby-visible
    size_t maxMemberBytes = 8 * 1024;  // one member's own properties in total
};

// Bytes one entry takes on the wire (key and tagged value).
size_t EntryBytes(const std::string& key, const engine::net::Value& value);
size_t TableBytes(const engine::net::PropertyTable& table);

// Who may write a room key. The game keeps each member's records in room keys made of the member's
// nickname and a fixed word ("AlicePlayerData", "AliceTeam", ...): such a key is written by the
// member of that nickname only. Every other room key is room-wide state that the master decides.
// Empty when `writer` may write `key`, else why not.
std::string RoomKeyRefusal(std::string_view key, std::string_view writerNickname, bool writerIsMaster);

// A write merged into `current` (null values remove keys) checked against the limits. Empty when it
// fits, else why not. `lobbyKeys` are the room's lobby-visible keys.
std::string WriteRefusal(const engine::net::PropertyTable& current, const engine::net::PropertyTable& write,
                         const std::vector<std::string>& lobbyKeys, const PropertyLimits& limits,
                         size_t maxTotal, size_t maxKeys);

}  // namespace tumbleroo::server::realtime
