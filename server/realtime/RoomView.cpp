/*
 * Copies a room's members, inactive ones included and in actor order, into separate records for
 * the game server.
 */
#include "server/realtime/RoomView.h"

namespace tumbleroo::server::realtime {

std::vector<RoomMemberView> RoomView::Members() const {
    std::vector<RoomMemberView> out;
    out.reserve(mRoom.members.size());
    for (const auto& [actor, m] : mRoom.members) out.push_back({actor, m.connection, m.nickname, m.inactive});
    return out;
}

}  // namespace tumbleroo::server::realtime
