#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "engine/net/ChatProtocol.h"
#include "engine/net/Log.h"
#include "engine/net/Transport.h"
#include "server/realtime/PeerGate.h"

namespace tumbleroo::server::chat {

struct ChatSettings {
    ConnectionLimits limits;
    size_t historyCap = 100;             // messages kept per channel
    size_t historyBytesCap = 64 * 1024;  // message bytes kept per channel
    size_t idleChannelsKept = 16;        // channels nobody subscribes to whose history stays
    uint64_t idleChannelTtlMs = 600000;  // how long such a history stays
    size_t maxChannelsPerClient = 32;
    size_t maxChannelNameLength = 64;
    size_t maxMessageBytes = 2048;  // one published message
    uint64_t seed = 0;
};

// Who may chat: the game account a Hello names must hold a live session, and what a connection
// publishes is rewritten to name that account.
struct ChatAuth {
    // Whether token is the account's current session token.
    std::function<bool(const std::string& account, const std::string& token)> check;
    // The message as sent by account (its own name in it), or nullopt to refuse it.
    std::function<std::optional<engine::net::Bytes>(const std::string& account,
                                                    const engine::net::Bytes& message)>
        stamp;
};

// The chat service: channels, publish to subscribers, capped history, private messages and the
// online status of friends. Every message is stamped with the user id the sender connected as, and
// a user id belongs to the first live connection that took it. With a ChatAuth, a connection must
// show its game account's session token in its Hello, and its messages are stamped with that
// account.
class ChatServer {
public:
    ChatServer(engine::net::ServerTransport& transport, ChatSettings settings,
               std::function<uint64_t()> clockMs, engine::net::LogSink log = {});
    void SetAuth(ChatAuth auth) { mAuth = std::move(auth); }
    void Service();
    const GateStats& Stats() const { return mStats; }
    size_t ConnectionCount() const { return mPeers.size(); }
    size_t HistorySize(const std::string& channel) const;
    size_t ChannelCount() const { return mChannels.size(); }
    // Message bytes kept over every channel.
    size_t HistoryBytes() const;

private:
    struct Peer {
        PeerGuard guard;
        std::string userId, appId, appVersion, region;
        std::string account;  // the game account, when the Hello showed its session
        std::set<std::string> channels;
        std::set<std::string> friends;
        bool kicked = false;
    };
    struct ChannelState {
        std::set<engine::net::ConnectionId> subscribers;
        std::deque<std::pair<std::string, engine::net::Bytes>> history;
        size_t historyBytes = 0;
        int64_t lastId = 0;
        uint64_t idleSinceMs = 0;  // when its last subscriber went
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
    void OnHello(engine::net::ConnectionId id, Peer& p, engine::net::WireReader& r);
    // What the sender may put on the wire: stamped with its account; nullopt refuses it.
    std::optional<engine::net::Bytes> Stamped(engine::net::ConnectionId id, const Peer& p,
                                              engine::net::Bytes message);
    void Unsubscribed(engine::net::ConnectionId id, const std::string& channel);
    void DropIdleChannels();

    engine::net::ServerTransport& mTransport;
    ChatSettings mSettings;
    std::function<uint64_t()> mClock;
    engine::net::LogSink mLog;
    ChatAuth mAuth;
    CookieSource mRandom;
    GateStats mStats;
    std::map<engine::net::ConnectionId, Peer> mPeers;
    std::map<std::string, ChannelState> mChannels;
    std::map<std::string, engine::net::ConnectionId> mUsers;
    std::map<std::string, Status> mStatus;
};

}  // namespace tumbleroo::server::chat
