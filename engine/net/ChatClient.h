/*
 * Declares a polled chat client together with its settings, its listener and the history it keeps
 * per channel. The owner connects, keeps calling Service, and gets results through the listener
 * rather than from the request methods, whose return value only tells whether the client was ready
 * to chat. Region and account are stored ahead of time and read when the Hello is built.
 */
#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/ChatProtocol.h"
#include "engine/net/Log.h"
#include "engine/net/Protocol.h"
#include "engine/net/Transport.h"

namespace engine::net {

// A session normally moves down this list. A lost connection or timeout jumps straight to
// Disconnected, from which Connect may start again; Uninitialized is not entered a second time.
enum class ChatState : uint8_t {
    Uninitialized,  // never connected
    Connecting,
    Authenticating,
    ConnectedToFrontEnd,
    Disconnecting,
    Disconnected,
};
const char* ChatStateName(ChatState s);

enum class DebugLevel : uint8_t { Error = 1, Warning = 2, Info = 3 };

// A subscribed channel as the client keeps it: the last MessageLimit messages, oldest first.
struct ChatChannel {
    std::string name;
    // senders[i] wrote messages[i]; both lists grow and shrink together.
    std::vector<std::string> senders;
    std::vector<Bytes> messages;
    size_t messageLimit = 100;
    // Id from the latest Messages packet, 0 before the first.
    int64_t lastMessageId = 0;
};

// The empty bodies let an implementation override just what it needs, and let ChatClient use a
// plain instance when it has no listener.
class ChatListener {
public:
    virtual ~ChatListener() = default;
    virtual void DebugReturn(DebugLevel level, const std::string& message) {}
    virtual void OnConnected() {}
    virtual void OnDisconnected() {}
    virtual void OnChatStateChange(ChatState state) {}
    // results[i] belongs to channels[i]; false means the subscription was refused.
    virtual void OnSubscribed(const std::vector<std::string>& channels, const std::vector<bool>& results) {}
    virtual void OnUnsubscribed(const std::vector<std::string>& channels) {}
    virtual void OnGetMessages(const std::string& channel, const std::vector<std::string>& senders,
                               const std::vector<Bytes>& messages) {}
    virtual void OnPrivateMessage(const std::string& sender, const Bytes& message,
                                  const std::string& channelName) {}
    virtual void OnStatusUpdate(const std::string& user, int32_t status, bool gotMessage,
                                const std::string& message) {}
};

struct ChatClientConfig {
    // Connect fails when this is empty, whereas an empty clock or log gets a default.
    TransportFactory transport;
    std::function<uint64_t()> clockMs;
    LogSink log;
    uint32_t pingIntervalMs = 1000;
    // Keep this well above pingIntervalMs, since the answers to pings keep a quiet session alive.
    // The defaults leave room for about ten pings before a silent server is given up.
    uint32_t timeoutMs = 10000;
    size_t messageLimit = 100;  // per-channel history kept by the client
};

// Client of the chat service. Service() each frame reads the transport and runs the callbacks.
class ChatClient {
public:
    ChatClient(ChatClientConfig config, ChatListener* listener);
    ~ChatClient();

    void SetRegion(const std::string& region) { mRegion = region; }
    // The game account and its session token, shown in the Hello of the next connection so that the
    // service stamps this client's messages with that account. Never logged.
    void SetAccount(const std::string& account, const std::string& token) {
        mAccount = account;
        mToken = token;
    }
    const std::string& Region() const { return mRegion; }
    bool Connect(const std::string& address, uint16_t port, const std::string& appId,
                 const std::string& appVersion, const std::string& userId);
    void Disconnect();
    void Service();
    ChatState State() const { return mState; }
    bool CanChat() const { return mState == ChatState::ConnectedToFrontEnd; }
    // The id passed to Connect until Welcome replaces it with the server's.
    const std::string& UserId() const { return mUserId; }

    bool Subscribe(const std::vector<std::string>& channels, int32_t historyLength = 0);
    bool Unsubscribe(const std::vector<std::string>& channels);
    bool PublishMessage(const std::string& channel, const Bytes& message);
    bool SendPrivateMessage(const std::string& target, const Bytes& message);
    bool SetOnlineStatus(int32_t status, const std::string& message = {}, bool withMessage = false);
    bool AddFriends(const std::vector<std::string>& users);
    bool RemoveFriends(const std::vector<std::string>& users);
    // The channel of that name, or null when not subscribed.
    const ChatChannel* GetChannel(const std::string& name) const;

private:
    void SetState(ChatState s);
    void Send(WireWriter&& w);
    WireWriter Begin(ChatMsg m) const { return BeginPacketRaw(m); }
    WireWriter BeginPacketRaw(ChatMsg m) const;
    void Handle(const std::vector<uint8_t>& packet);
    void Ended(const char* why);

    ChatClientConfig mConfig;
    // Not owned and may be null; otherwise it must stay alive for as long as the client makes
    // callbacks.
    ChatListener* mListener;
    ChatListener mNone;
    // Gives callers a listener in every case, so no call site needs a null test.
    ChatListener& L() { return mListener ? *mListener : mNone; }
    std::unique_ptr<ClientTransport> mTransport;
    ChatState mState = ChatState::Uninitialized;
    std::string mRegion = "EU";
    std::string mAppId, mAppVersion, mUserId, mAccount, mToken;
    uint32_t mCookie = 0;
    std::map<std::string, ChatChannel> mChannels;
    uint64_t mLastReceiveMs = 0, mLastPingMs = 0;
};

}  // namespace engine::net
