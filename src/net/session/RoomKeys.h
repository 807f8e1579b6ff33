#pragma once
// The names the session writes into rooms: the room properties every client of a room reads, and
// the suffixes of the per-member properties (a member's keys are its nickname followed by these).
#include <cstdint>

namespace game {

// The mode of a room ("C0"), also the ID of the mode's RandomLevelSetup row.
enum class EChannelType : std::int32_t {
    OnlineTurbulence = 1,  // free-for-all
    OnlineTeam = 2,        // the two-team modes
    OnlinePvE = 3,
};

namespace RoomKeys {
inline constexpr const char* Mode = "C0";  // int: EChannelType, or the tutorial's LevelSetup Type
inline constexpr const char* Stamp =
    "C1";  // int: server time stamp (ms, wrapping) of creation or match start
inline constexpr const char* Running = "C2";   // int: 0 waiting for players, 1 match running
inline constexpr const char* Code = "C3";      // string: the code (and name) of a private co-op room
inline constexpr const char* Findable = "C4";  // int: 1 when random join may find the private room
inline constexpr const char* Map = "Map";      // int: LevelSetup id of the room's level
inline constexpr const char* PlayerData = "PlayerData";  // member suffix: byte array, its PlayerData
inline constexpr const char* Team = "Team";              // member suffix: byte, its ETeam
inline constexpr const char* Rank = "Rank";              // member suffix: byte array, its RankData
}  // namespace RoomKeys

// The lobby every room of the game lives in.
inline constexpr const char* kLobbyName = "LobbyIO";

}  // namespace game
