#pragma once
// A room as the game server may see it: names, properties and members, and nothing that changes
// them. Valid only during the call that hands it over.
#include <cstdint>
#include <string>
#include <vector>

#include "server/realtime/RealtimeServer.h"

namespace tumbleroo::server::realtime {

struct RoomMemberView {
    int32_t actor = 0;
    engine::net::ConnectionId connection = 0;  // 0 while inactive
    std::string nickname;
    bool inactive = false;
};

class RoomView {
public:
    explicit RoomView(const RealtimeServer::Room& room) : mRoom(room) {}

    const std::string& Name() const { return mRoom.name; }
    // Unique for the life of the service, unlike the name, which a later room may take again.
    uint64_t Serial() const { return mRoom.serial; }
    int32_t Master() const { return mRoom.master; }
    const engine::net::PropertyTable& Properties() const { return mRoom.options.customProperties; }
    // In actor order, which is the order the clients list the members in.
    std::vector<RoomMemberView> Members() const;

private:
    const RealtimeServer::Room& mRoom;
};

}  // namespace tumbleroo::server::realtime
