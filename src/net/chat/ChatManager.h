#pragma once
// The chat component: one per run, on the persistent object of the first scene. It holds the
// connection to the chat service while the player is in the lobby scene (checked every 2 s),
// joins the channel "Public", publishes what the chat window hands it and passes every received
// batch to the listeners in PushManager.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/net/ChatClient.h"
#include "engine/net/Transport.h"
#include "src/net/chat/ChatPushManager.h"

namespace game {

// The transport of the chat client of a world: UDP (ENet) when empty; tests install the
// in-memory network's factory before the component wakes.
struct ChatTransport {
    engine::net::TransportFactory Factory;
};

class ChatManager : public engine::Behaviour, public engine::net::ChatListener {
public:
    static constexpr const char* kChannel = "Public";
    static constexpr const char* kRegion = "EU";
    static constexpr const char* kVersion = "3.0";

    static ChatManager* Instance();

    // Settings of the scene object: the chat service and its app id.
    std::string Address = "127.0.0.1";
    int Port = 5056;
    std::string AppId;

    ChatPushManager PushManager;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The connection rule, run first 1 s after start, then every 2 s.
    void RepeatingSecond();
    // Connects with a new user id (a fresh GUID each time, so the service never sees one twice),
    // showing the logged-in account and its session token.
    void Connect();
    void Disconnect();
    // Publishes on "Public", whatever channelName says.
    void PublishMessage(const std::string& channelName, const engine::net::Bytes& message);
    const engine::net::ChatChannel* GetChannel(const std::string& channelName) const;
    const engine::net::ChatClient* Client() const { return mChatClient.get(); }

    // engine::net::ChatListener
    void DebugReturn(engine::net::DebugLevel level, const std::string& message) override;
    void OnConnected() override;
    void OnDisconnected() override;
    void OnChatStateChange(engine::net::ChatState state) override;
    void OnSubscribed(const std::vector<std::string>& channels, const std::vector<bool>& results) override;
    void OnUnsubscribed(const std::vector<std::string>& channels) override;
    void OnGetMessages(const std::string& channel, const std::vector<std::string>& senders,
                       const std::vector<engine::net::Bytes>& messages) override;
    void OnPrivateMessage(const std::string& sender, const engine::net::Bytes& message,
                          const std::string& channelName) override;
    void OnStatusUpdate(const std::string& user, std::int32_t status, bool gotMessage,
                        const std::string& message) override;

private:
    std::unique_ptr<engine::net::ChatClient> mChatClient;
};

}  // namespace game
