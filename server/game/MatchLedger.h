#pragma once
// What the game server saw of the matches that ended in its rooms, so that a report counts only from
// a player who was in the room when its match ended, once, and within what the room's scoreboard
// showed. The clients leave the room before they report, so each player's part is kept from the
// moment that player leaves, with the room's properties as they then stand.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/net/Value.h"
#include "server/realtime/RoomView.h"
#include "src/records/RoomRecords.h"

namespace tumbleroo::server {

enum class MatchEnd : uint8_t {
    Battle,  // the master's "RPCClose" on the battle screen's view
    PvEWin,  // the master's "RPCLevelFinished" with true from the last PvE section
};

// One player's finished match.
struct FinishedMatch {
    uint64_t room = 0;  // the room's serial
    int32_t level = 0;  // the room's "Map"
    MatchEnd end = MatchEnd::Battle;
    game::ETeam winner = game::ETeam::None;  // the team the end named
    game::ETeam team = game::ETeam::None;    // the player's own, from the room's properties
    game::RankData own;                      // the player's scoreboard row
    std::vector<game::RankData> board;       // the rows of everyone who was in at the end
};

class MatchLedger {
public:
    static constexpr int32_t kBattleView = 500;
    static constexpr size_t kKeptPerAccount = 4;

    // The account bound to a connection, or null.
    using AccountOf = std::function<const std::string*(engine::net::ConnectionId)>;

    void OnRoomCall(const ::tumbleroo::server::realtime::RoomView& room, int32_t actor, int32_t viewId,
                    const std::string& method, const std::vector<engine::net::Value>& args,
                    const AccountOf& accountOf);
    void OnLeavingRoom(const ::tumbleroo::server::realtime::RoomView& room, int32_t actor);

    // The account's latest unreported match of that level that ended so, or null.
    const FinishedMatch* Find(const std::string& account, int32_t level, MatchEnd end) const;
    // The report of that match was taken: it never counts again.
    void Settle(const std::string& account, uint64_t room);

    size_t RoomsWatched() const { return mRooms.size(); }

private:
    struct Present {
        std::string account, nickname;
    };
    struct Ended {
        int32_t level = 0;
        MatchEnd end = MatchEnd::Battle;
        game::ETeam winner = game::ETeam::None;
        std::map<int32_t, Present> members;  // by actor: who was in when it ended and has not left
        std::vector<std::string> board;      // the nicknames of all who were in when it ended
    };

    std::map<uint64_t, Ended> mRooms;  // by serial, until the last of its players has left
    std::map<std::string, std::deque<FinishedMatch>> mFinished;
};

}  // namespace tumbleroo::server
