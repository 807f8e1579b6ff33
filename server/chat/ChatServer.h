#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "engine/net/ChatProtocol.h"
#include "engine/net/Log.h"
#include "engine/net/Transport.h"
#include "server/realtime/PeerGate.h"

namespace server::chat {

struct ChatSettings {
    ConnectionLimits limits;
    size_t historyCap = 100;  // messages kept per channel
    size_t maxChannelsPerClient = 32;
    size_t maxChannelNameLength = 64;
    size_t maxMessageBytes = 2048;  // one published message
    uint64_t seed = 0;
};

// The chat service: channels, publish to subscribers, capped history, private messages and the
// online status of friends. Every message is stamped with the user id the sender connected as;
// what a client claims inside its message is not looked at.
class ChatServer {
public:
    ChatServer(engine::net::ServerTransport& transport, ChatSettings settings,
               std::function<uint64_t()> clockMs, engine::net::LogSink log = {});
    void Service();
    const GateStats& Stats() const { return mStats; }
    size_t ConnectionCount() const { return mPeers.size(); }
    size_t HistorySize(const std::string& channel) const;

private:
    struct Peer {
        PeerGuard guard;
        std::string userId, appId, appVersion, region;
        std::set<std::string> channels;
        std::set<std::string> friends;
        bool kicked = false;
    };
    struct ChannelState {
        std::set<engine::net::ConnectionId> subscribers;
        std::deque<std::pair<std::string, engine::net::Bytes>> history;
        int64_t lastId = 0;
    };
    struct Status {
        int32_t status = engine::net::ChatStatus::Offline;
        bool gotMessage = false;
        std::string message;
    };

    void OnPacket(engine::net::ConnectionId id, Peer& p, const std::vector<uint8_t>& data);
    void Send(engine::net::ConnectionId id, Peer& p, engine::net::ChatMsg m,
              const engine::net::WireWriter& payload);
    void Drop(engine::net::ConnectionId id);
    void NotifyStatus(const std::string& user);
    void Bad(engine::net::ConnectionId id, const char* what);

    engine::net::ServerTransport& mTransport;
    ChatSettings mSettings;
    std::function<uint64_t()> mClock;
    engine::net::LogSink mLog;
    CookieSource mRandom;
    GateStats mStats;
    std::map<engine::net::ConnectionId, Peer> mPeers;
    std::map<std::string, ChannelState> mChannels;
    std::map<std::string, engine::net::ConnectionId> mUsers;
    std::map<std::string, Status> mStatus;
};

}  // namespace server::chat
