/*
 * Records a match in two steps: the master's closing call fixes who was in the room, and each of
 * those players leaving then turns the room's properties into a finished match filed under the
 * account, provided the player has a row. Find looks up what was filed and Settle removes it. A
 * leaving player must be reported while the room still holds the properties, because the rows are
 * read from them at that moment.
 */
#include "server/game/MatchLedger.h"

#include <optional>

#include "engine/proto/Codec.h"

namespace tumbleroo::server {
namespace {

using engine::net::Value;

// Accepts an integer sent as 32-bit, byte or 64-bit. A 64-bit value outside the 32-bit range gives
// none instead of being cut down to a wrong number.
std::optional<int32_t> IntOf(const Value& v) {
    if (const auto* i = v.Get<int32_t>()) return *i;
    if (const auto* b = v.Get<uint8_t>()) return *b;
    if (const auto* l = v.Get<int64_t>(); l && *l >= INT32_MIN && *l <= INT32_MAX)
        return static_cast<int32_t>(*l);
    return std::nullopt;
}

std::optional<int32_t> IntProperty(const engine::net::PropertyTable& props, const std::string& key) {
    auto it = props.find(key);
    return it == props.end() ? std::nullopt : IntOf(it->second);
}

game::ETeam TeamOf(const engine::net::PropertyTable& props, const std::string& nickname) {
    const auto team = IntProperty(props, nickname + "Team");
    // A missing property is an empty optional, which equals neither team, so it ends as None.
    if (team == static_cast<int32_t>(game::ETeam::Red)) return game::ETeam::Red;
    if (team == static_cast<int32_t>(game::ETeam::Blue)) return game::ETeam::Blue;
    return game::ETeam::None;
}

// A member's published row; a value that is not a row is no row.
std::optional<game::RankData> RowOf(const engine::net::PropertyTable& props, const std::string& nickname) {
    auto it = props.find(nickname + "Rank");
    if (it == props.end()) return std::nullopt;
    const auto* bytes = it->second.Get<engine::net::Bytes>();
    if (!bytes) return std::nullopt;
    game::RankData row;
    engine::proto::DecodeOptions options;
    options.MaxBytes = 4096;
    if (!engine::proto::Decode(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
                               row, options))
        return std::nullopt;
    // The team is taken from the room's separate team property and replaces whatever the decoded
    // row held.
    row.Team = TeamOf(props, nickname);
    return row;
}

// How a remote call ends a match, if it does: only the master ends one, as the honest clients do.
std::optional<std::pair<MatchEnd, game::ETeam>> EndOf(const ::tumbleroo::server::realtime::RoomView& room,
                                                      int32_t viewId, const std::string& method,
                                                      const std::vector<Value>& args) {
    if (args.size() != 1) return std::nullopt;
    if (method == "RPCClose" && viewId == MatchLedger::kBattleView) {
        const auto team = IntOf(args[0]);
        // The range is checked before the cast below, so the number stored as a team lies between
        // 0 and Blue.
        if (!team || *team < 0 || *team > static_cast<int32_t>(game::ETeam::Blue)) return std::nullopt;
        // A battle that never started (a waiting room) has no result.
        if (IntProperty(room.Properties(), "C2") != 1) return std::nullopt;
        return std::pair{MatchEnd::Battle, static_cast<game::ETeam>(*team)};
    }
    if (method == "RPCLevelFinished" && args[0].GetOr(false))
        return std::pair{MatchEnd::PvEWin, game::ETeam::None};
    return std::nullopt;
}

}  // namespace

void MatchLedger::OnRoomCall(const ::tumbleroo::server::realtime::RoomView& room, int32_t actor, int32_t viewId,
                             const std::string& method, const std::vector<Value>& args,
                             const AccountOf& accountOf) {
    // The first end of a room stands: while its serial is recorded, further closing calls change
    // nothing.
    if (actor != room.Master() || mRooms.count(room.Serial())) return;
    const auto end = EndOf(room, viewId, method, args);
    const auto level = IntProperty(room.Properties(), "Map");
    if (!end || !level) return;
    Ended ended;
    ended.level = *level;
    ended.end = end->first;
    ended.winner = end->second;
    // Inactive members are left out altogether. A member whose connection has no account still
    // goes on the board, so the others are measured against that row, but gets no match of its
    // own.
    for (const auto& m : room.Members()) {
        if (m.inactive) continue;
        ended.board.push_back(m.nickname);
        if (const std::string* account = accountOf(m.connection))
            ended.members[m.actor] = {*account, m.nickname};
    }
    // A room with nobody to report is not stored: entries are erased only when a recorded member
    // leaves, so it would stay for good.
    if (!ended.members.empty()) mRooms[room.Serial()] = std::move(ended);
}

void MatchLedger::OnLeavingRoom(const ::tumbleroo::server::realtime::RoomView& room, int32_t actor) {
    auto it = mRooms.find(room.Serial());
    if (it == mRooms.end()) return;
    Ended& ended = it->second;
    auto member = ended.members.find(actor);
    if (member == ended.members.end()) return;
    const auto& props = room.Properties();
    // Without its own row the player's client finds nothing to report.
    if (auto own = RowOf(props, member->second.nickname)) {
        FinishedMatch f;
        f.room = room.Serial();
        f.level = ended.level;
        f.end = ended.end;
        f.winner = ended.winner;
        f.own = *own;
        f.team = own->Team;
        // The board is read anew at each leaving, and nicknames without a readable row are
        // skipped, so two players of one match can hold different boards.
        for (const auto& nickname : ended.board)
            if (auto row = RowOf(props, nickname)) f.board.push_back(*row);
        auto& list = mFinished[member->second.account];
        list.push_back(std::move(f));
        // With a limit of 4, a fifth unreported match pushes out the oldest.
        if (list.size() > kKeptPerAccount) list.pop_front();
    }
    // Done even when the player had no row, so that the room's entry can still go once everyone
    // recorded has left.
    ended.members.erase(member);
    if (ended.members.empty()) mRooms.erase(it);
}

const FinishedMatch* MatchLedger::Find(const std::string& account, int32_t level, MatchEnd end) const {
    auto it = mFinished.find(account);
    if (it == mFinished.end()) return nullptr;
    // Searches from the newest backwards. The pointer returned leads into the account's deque, so
    // it must not be used after Settle removes that match.
    for (auto f = it->second.rbegin(); f != it->second.rend(); ++f)
        if (f->level == level && f->end == end) return &*f;
    return nullptr;
}

void MatchLedger::Settle(const std::string& account, uint64_t room) {
    auto it = mFinished.find(account);
    if (it == mFinished.end()) return;
    std::erase_if(it->second, [&](const FinishedMatch& f) { return f.room == room; });
    // Empty lists are dropped, so accounts with nothing left to report take no room in the map.
    if (it->second.empty()) mFinished.erase(it);
}

}  // namespace tumbleroo::server
