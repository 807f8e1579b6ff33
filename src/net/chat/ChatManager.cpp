/*
 * Runs the chat connection as a component. Awake builds the client, Update services it, and a
 * repeating check connects it while the main level runs and disconnects it elsewhere. The client
 * reports back through the On... callbacks, which subscribe to the channel once connected, pass
 * incoming messages to PushManager and log the rest. OnDestroy releases the client, so the methods
 * that can run without one test the pointer first.
 */
#include "src/net/chat/ChatManager.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/net/EnetTransport.h"
#include "engine/platform/Random.h"
#include "src/core/LevelHooks.h"
#include "src/net/NetworkManager.h"
#include "src/net/PlayerDataManager.h"
#include "src/ui/framework/UIHelper.h"

namespace game {

namespace {

// The method name registered here and the string that Start passes to InvokeRepeating have to stay
// the same.
const auto kChatManagerReg = engine::Reflect<ChatManager>("ChatManager")
                                 .Base<engine::Behaviour>()
                                 .Field("Address", &ChatManager::Address)
                                 .Field("Port", &ChatManager::Port)
                                 .Field("AppId", &ChatManager::AppId)
                                 .Method("RepeatingSecond", &ChatManager::RepeatingSecond);

// Checks fall at 1, 3, 5 and so on after Start, so a dropped connection is noticed by the next
// check, not at once.
constexpr float kFirstCheck = 1.0f;
constexpr float kCheckPeriod = 2.0f;

engine::LogLevel ToEngine(engine::net::LogLevel level) {
    switch (level) {
        case engine::net::LogLevel::Debug:
            return engine::LogLevel::Debug;
        case engine::net::LogLevel::Info:
            return engine::LogLevel::Info;
        case engine::net::LogLevel::Warning:
            return engine::LogLevel::Warning;
        case engine::net::LogLevel::Error:
            // Error leaves the switch and shares the final return with any value outside the
            // enumeration, so an unknown level is logged as an error.
            break;
    }
    return engine::LogLevel::Error;
}

}  // namespace

ChatManager* ChatManager::Instance() {
    return engine::Published<ChatManager>::Get();
}

void ChatManager::Awake() {
    engine::Published<ChatManager>::Set(this);
    engine::World* world = &GetWorld();
    engine::net::ChatClientConfig config;
    // A factory set on the world's ChatTransport takes precedence; ENet is used only when that is
    // empty.
    config.transport = world->Get<ChatTransport>().Factory;
    if (!config.transport) config.transport = engine::net::EnetFactory();
    // Real time, as the realtime client keeps it: a paused game still pings its chat.
    config.clockMs = [world] {
        // The clock starts at 1000 instead of 0 and drops fractions of a millisecond: an
        // unscaledTime of 2.5 gives 3500.
        return 1000 + static_cast<std::uint64_t>(world->Time().unscaledTime * 1000.0);
    };
    // Both lambdas capture the world by raw pointer, so the world has to outlive the client that
    // holds them.
    config.log = [world](engine::net::LogLevel level, std::string_view text) {
        engine::World::Scope scope(*world);
        engine::Log::Write(ToEngine(level), text);
    };
    mChatClient = std::make_unique<engine::net::ChatClient>(std::move(config), this);
    mChatClient->SetRegion(kRegion);
}

void ChatManager::Start() {
    InvokeRepeating("RepeatingSecond", kFirstCheck, kCheckPeriod);
}

void ChatManager::Update() {
    if (mChatClient) mChatClient->Service();
}

void ChatManager::OnDestroy() {
    // The client calls back into this component; it goes first.
    mChatClient.reset();
}

void ChatManager::RepeatingSecond() {
    if (!mChatClient) return;
    const auto state = mChatClient->State();
    if (LevelHooks::Runs(LevelKind::Main)) {
        // Only these two states start a connection. Any other state is left alone, so an attempt
        // still in progress is not restarted by the next check.
        if (state == engine::net::ChatState::Uninitialized || state == engine::net::ChatState::Disconnected)
            Connect();
        return;
    }
    // Outside the lobby; a connection still being made is cut at the first check after it is made.
    if (state == engine::net::ChatState::ConnectedToFrontEnd) Disconnect();
}

void ChatManager::Connect() {
    if (!mChatClient) return;
    // The range is tested before the narrowing cast below, which would otherwise wrap silently:
    // 70000 would become port 4464.
    if (Port < 0 || Port > 65535) {
        engine::Log::Error("ChatManager: 端口无效: {0}", Port);
        return;
    }
    // The service takes messages only from a logged-in account, named by its session.
    const auto& data = PlayerDataManager::Instance().Data();
    const NetworkManager* session = NetworkManager::Instance();
    // The account and token are read again for each attempt, so a reconnect uses the current
    // login. Either one is an empty string when its source is absent, and the attempt goes ahead
    // all the same.
    mChatClient->SetAccount(data ? data->Account : std::string(),
                            session ? session->SessionToken() : std::string());
    // The last argument is a new GUID for each attempt, so a reconnect does not repeat the
    // previous one.
    mChatClient->Connect(Address, static_cast<std::uint16_t>(Port), AppId, kVersion,
                         GetWorld().Get<engine::Random>().NewGuid());
}

void ChatManager::Disconnect() {
    if (mChatClient) mChatClient->Disconnect();
}

// The channel argument is ignored: every message goes to kChannel, the same channel OnConnected
// subscribes to.
void ChatManager::PublishMessage(const std::string&, const engine::net::Bytes& message) {
    if (mChatClient) mChatClient->PublishMessage(kChannel, message);
}

const engine::net::ChatChannel* ChatManager::GetChannel(const std::string& channelName) const {
    return mChatClient ? mChatClient->GetChannel(channelName) : nullptr;
}

void ChatManager::DebugReturn(engine::net::DebugLevel level, const std::string& message) {
    // Errors and warnings are shown as a tip and not logged here; the other levels only reach the
    // log.
    if (level == engine::net::DebugLevel::Error || level == engine::net::DebugLevel::Warning) {
        UIHelper::SetTip(message);
        return;
    }
    engine::Log::Info("ChatManager: {0}", message);
}

void ChatManager::OnConnected() {
    engine::Log::Info("连接到聊天服务器");
    // Subscribing here, not in Awake, repeats the subscription for every new connection. The
    // client itself makes this call, so the pointer needs no test.
    mChatClient->Subscribe({kChannel});
    mChatClient->SetOnlineStatus(engine::net::ChatStatus::Online);
}

void ChatManager::OnDisconnected() {
    engine::Log::Info("与聊天服务器断开连接");
}

void ChatManager::OnChatStateChange(engine::net::ChatState state) {
    engine::Log::Info("聊天服务器状态改变: {0}", engine::net::ChatStateName(state));
}

void ChatManager::OnSubscribed(const std::vector<std::string>& channels, const std::vector<bool>&) {
    engine::Log::Info("加入聊天频道: {0}", fmt::format("{}", fmt::join(channels, ", ")));
}

void ChatManager::OnUnsubscribed(const std::vector<std::string>& channels) {
    // Only the first channel is named, and the test keeps front() from being called on an empty
    // list, which is undefined behaviour.
    engine::Log::Info("取消订阅: {0}", channels.empty() ? std::string() : channels.front());
}

void ChatManager::OnGetMessages(const std::string& channel, const std::vector<std::string>& senders,
                                const std::vector<engine::net::Bytes>& messages) {
    // The handlers take senders before messages, as this callback does. With none registered, the
    // batch is not passed on or kept by this component.
    if (!PushManager.Empty()) PushManager.Invoke(channel, senders, messages);
}

void ChatManager::OnPrivateMessage(const std::string&, const engine::net::Bytes&,
                                   const std::string& channelName) {
    engine::Log::Info("私聊: {0}", channelName);
}

void ChatManager::OnStatusUpdate(const std::string& user, std::int32_t, bool, const std::string&) {
    engine::Log::Info("好友状态改变: {0}", user);
}

}  // namespace game
