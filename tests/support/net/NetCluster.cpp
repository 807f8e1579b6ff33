/*
 * Runs realtime and chat services and their clients in one thread over an in-memory network, with
 * time that moves only when a frame is stepped. Callbacks from the clients become lines of text in
 * the recorders, where tests count or compare them. The cluster's helpers start an operation on
 * one client and then step the whole cluster until that client's state shows the outcome, so a
 * test reads as a sequence of finished steps. Servers and clients read the same clock and write to
 * the log through lambdas that hold the cluster's address, so the cluster must stay in place and
 * outlive them.
 */
#include "tests/support/net/NetCluster.h"

#include <algorithm>

#include <fmt/format.h>

namespace tumbleroo::test {

using namespace engine::net;

namespace {
// Two entries a and b come out as "a=...,b=..." without spaces, in the order the table iterates,
// so an expected line must list its keys in that order.
std::string PropsText(const PropertyTable& t) {
    std::string s;
    for (const auto& [k, v] : t) s += fmt::format("{}{}={}", s.empty() ? "" : ",", k, v.ToString());
    return s;
}
std::string ArgsText(const std::vector<Value>& args) {
    std::string s;
    for (const auto& v : args) s += (s.empty() ? "" : ",") + v.ToString();
    return s;
}
}  // namespace

// ---- RecordingListener ----

void RecordingListener::Add(std::string e) {
    // The record is stored before the hook runs, so a hook that looks at `events` already finds
    // it. The hook gets a reference into the vector, which stops being valid once `events` is
    // cleared or grows.
    events.push_back(std::move(e));
    if (onEvent) onEvent(events.back());
}
bool RecordingListener::Has(const std::string& e) const {
    return Count(e) > 0;
}
// Compares whole lines: "PlayerLeft 2" does not count a recorded "PlayerLeft 2 inactive".
size_t RecordingListener::Count(const std::string& e) const {
    return static_cast<size_t>(std::count(events.begin(), events.end(), e));
}
void RecordingListener::OnConnected() {
    Add("Connected");
}
void RecordingListener::OnConnectFailed(DisconnectCause c) {
    Add(fmt::format("ConnectFailed {}", DisconnectCauseName(c)));
}
void RecordingListener::OnConnectionLost(DisconnectCause c) {
    Add(fmt::format("ConnectionLost {}", DisconnectCauseName(c)));
}
void RecordingListener::OnConnectedToMaster() {
    Add("ConnectedToMaster");
}
void RecordingListener::OnJoinedLobby() {
    Add("JoinedLobby");
}
void RecordingListener::OnLeftLobby() {
    Add("LeftLobby");
}
void RecordingListener::OnRoomListUpdate(const std::vector<RoomInfo>& rooms) {
    // Replaced, not merged, and set before the record is added so that a hook run by Add sees the
    // new list.
    roomList = rooms;
    Add(fmt::format("RoomList {}", rooms.size()));
}
void RecordingListener::OnCreatedRoom() {
    Add("CreatedRoom");
}
// The message is left out of the line, so an expected line holds the code alone.
void RecordingListener::OnCreateRoomFailed(int16_t code, const std::string& m) {
    Add(fmt::format("CreateFailed {}", code));
}
void RecordingListener::OnJoinedRoom() {
    Add("JoinedRoom");
}
void RecordingListener::OnJoinRoomFailed(int16_t code, const std::string& m) {
    Add(fmt::format("JoinFailed {}", code));
}
void RecordingListener::OnJoinRandomFailed(int16_t code, const std::string& m) {
    Add(fmt::format("RandomFailed {}", code));
}
void RecordingListener::OnLeftRoom() {
    Add("LeftRoom");
}
void RecordingListener::OnPlayerEntered(const Player& p) {
    Add(fmt::format("PlayerEntered {}", p.actor));
}
void RecordingListener::OnPlayerLeft(const Player& p) {
    Add(fmt::format("PlayerLeft {}{}", p.actor, p.inactive ? " inactive" : ""));
}
void RecordingListener::OnMasterClientSwitched(const Player& p) {
    Add(fmt::format("MasterSwitched {}", p.actor));
}
void RecordingListener::OnRoomPropertiesUpdate(const PropertyTable& c) {
    Add("RoomProps " + PropsText(c));
}
void RecordingListener::OnPlayerPropertiesUpdate(const Player& p, const PropertyTable& c) {
    Add(fmt::format("PlayerProps {} {}", p.actor, PropsText(c)));
}
void RecordingListener::OnDisconnected(DisconnectCause c) {
    Add(fmt::format("Disconnected {}", DisconnectCauseName(c)));
}
void RecordingListener::OnEvent(uint8_t code, const std::vector<Value>& data, int32_t sender) {
    Add(fmt::format("Event {} from {} [{}]", code, sender, ArgsText(data)));
}
void RecordingListener::OnOperationResponse(const OperationResponse& r) {
    // Stored first so that a hook run by Add can read the full response from `responses.back()`.
    responses.push_back(r);
    Add(fmt::format("OpResponse {} rc {}", r.code, r.returnCode));
}

// ---- RecordingViewHost ----

size_t RecordingViewHost::Count(const std::string& e) const {
    return static_cast<size_t>(std::count(log.begin(), log.end(), e));
}
void RecordingViewHost::OnInstantiate(const InstantiateData& d) {
    // A second instantiation under the same id replaces the first in the map, while the log keeps
    // a line for both.
    views[d.viewId] = {d};
    log.push_back(fmt::format("instantiate {} {} owner {}", d.viewId, d.templateName, d.owner));
}
void RecordingViewHost::OnNetworkDestroy(int32_t viewId) {
    // The id may belong to either set, and erasing an absent id does nothing. The log line is
    // written even when neither held it.
    views.erase(viewId);
    sceneViews.erase(viewId);
    log.push_back(fmt::format("destroy {}", viewId));
}
bool RecordingViewHost::OnRpc(int32_t viewId, const std::string& method, const std::vector<Value>& args,
                              const RpcInfo& info) {
    // A call for an unknown view is refused and leaves no log line. Nothing in this class fills
    // `sceneViews`, so a test must insert the ids of its fixed views before calls to them are
    // accepted.
    if (!views.count(viewId) && !sceneViews.count(viewId)) return false;
    log.push_back(fmt::format("rpc {} {} from {} [{}]", viewId, method, info.sender, ArgsText(args)));
    if (onRpc) onRpc(viewId, method, args, info);
    return true;
}
void RecordingViewHost::OnStateRecord(int32_t viewId, int32_t sender, std::span<const uint8_t> record) {
    // The span does not own its bytes, so they are copied. State records go to `states` only and
    // add no line to the log.
    states.emplace_back(viewId, Bytes(record.begin(), record.end()));
}
void RecordingViewHost::OnRoomCleared() {
    // Only instantiated views go; `sceneViews` keeps what it held.
    views.clear();
    log.push_back("cleared");
}

// ---- NetCluster ----

NetCluster::NetCluster(size_t clients, ClusterOptions options) : mOptions(std::move(options)) {
    mNet.SetLatencyFrames(mOptions.latencyFrames);
    // `quietLog` steers the servers' output only: the clients' log callbacks write to `mLog`
    // whatever it says.
    LogSink sink = [this](LogLevel level, std::string_view text) {
        if (mOptions.quietLog)
            mLog.emplace_back(text);
        else
            DefaultLogSink()(level, text);
    };
    // A fixed seed replaces an unset one so that runs do not differ by seed; a seed the caller has
    // set stays.
    if (!mOptions.realtime.seed) mOptions.realtime.seed = 12345;
    if (!mOptions.chat.seed) mOptions.chat.seed = 54321;
    // The servers take references to these transports, so the transports are made first, and their
    // place before the servers in the class lets them be destroyed after.
    mServerTransport = mNet.Listen(mOptions.realtimePort);
    mChatTransport = mNet.Listen(mOptions.chatPort);
    mServer = std::make_unique<tumbleroo::server::realtime::RealtimeServer>(*mServerTransport, mOptions.realtime,
                                                                 Clock(), sink);
    mChatServer = std::make_unique<tumbleroo::server::chat::ChatServer>(*mChatTransport, mOptions.chat, Clock(), sink);
    for (size_t i = 0; i < clients; ++i) AddClient();
}

NetCluster::~NetCluster() {
    // Detached before any member goes, so that a callback raised while a client is torn down
    // cannot reach a hook whose captured test variables are already gone.
    for (auto& m : mClients) {
        m->client->SetListener(nullptr);
        m->client->SetViewHost(nullptr);
    }
}

size_t NetCluster::AddClient() {
    // Held by pointer because the client is given the addresses of `listener` and `views`, which
    // must not move when `mClients` grows.
    auto m = std::make_unique<Member>();
    ClientConfig cfg;
    // Each client its own address, kept when it reconnects, as a player's machine would.
    cfg.transport = mNet.Factory("10.0.0." + std::to_string(mClients.size() + 1));
    cfg.clockMs = Clock();
    cfg.log = [this](LogLevel, std::string_view text) { mLog.emplace_back(text); };
    m->client = std::make_unique<RealtimeClient>(cfg);
    m->client->SetListener(&m->listener);
    m->client->SetViewHost(&m->views);
    mClients.push_back(std::move(m));
    return mClients.size() - 1;
}

// The listener counts only in the call that makes the chat client; later calls for the same i
// return the existing client and ignore the argument.
ChatClient& NetCluster::Chat(size_t i, ChatListener* listener) {
    Member& m = *mClients.at(i);
    if (!m.chat) {
        ChatClientConfig cfg;
        cfg.transport = mNet.Factory();
        cfg.clockMs = Clock();
        cfg.log = [this](LogLevel, std::string_view text) { mLog.emplace_back(text); };
        m.chat = std::make_unique<ChatClient>(cfg, listener ? listener : &m.defaultChatListener);
    }
    return *m.chat;
}

// Counts lines that contain the needle anywhere, unlike the exact match of the recorders. The
// servers' lines are among them only under `quietLog`.
size_t NetCluster::LogCount(const std::string& needle) const {
    return static_cast<size_t>(std::count_if(
        mLog.begin(), mLog.end(), [&](const std::string& l) { return l.find(needle) != std::string::npos; }));
}

// The clock moves first so that network, servers and clients share one time within a frame: with
// the defaults the first frame runs at 1020. Clients flush after the servers have run, so what
// they send here is handled in the next frame at the earliest.
void NetCluster::Frame() {
    mNowMs += mOptions.frameMs;
    mNet.Step();
    mServer->Service();
    mChatServer->Service();
    for (auto& m : mClients) {
        m->client->Service();
        if (m->chat) m->chat->Service();
        m->client->SendOutgoing();
    }
}

void NetCluster::RunFrames(size_t n) {
    for (size_t i = 0; i < n; ++i) Frame();
}

// Checks before the first step too, so a condition that already holds costs no frame, and once
// more after the last one. With the default 500 frames of 20 ms the wait ends after 10 virtual
// seconds.
bool NetCluster::RunUntil(const std::function<bool()>& pred, size_t maxFrames) {
    for (size_t i = 0; i < maxFrames; ++i) {
        if (pred()) return true;
        Frame();
    }
    return pred();
}

// The user id depends on the index alone, so a client that connects again keeps its identity even
// under another nickname.
bool NetCluster::Connect(size_t i, const std::string& nickname) {
    RealtimeClient& c = Client(i);
    c.SetNickname(nickname.empty() ? fmt::format("player{}", i) : nickname);
    c.SetUserId(fmt::format("user-{}", i));
    if (!c.Connect("memory", mOptions.realtimePort, "tumbleroo", "1.0")) return false;
    return RunUntil([&] { return c.State() == ClientState::ConnectedToMaster; });
}

// One at a time: each client has reached the master state before the next starts, and the first
// failure ends the loop.
bool NetCluster::ConnectAll() {
    for (size_t i = 0; i < Size(); ++i)
        if (!Connect(i)) return false;
    return true;
}

bool NetCluster::JoinLobby(size_t i, const std::string& lobby) {
    RealtimeClient& c = Client(i);
    if (!c.JoinLobby(lobby)) return false;
    return RunUntil([&] { return c.State() == ClientState::JoinedLobby; });
}

bool NetCluster::CreateRoom(size_t i, const std::string& name, const RoomOptions& options) {
    RealtimeClient& c = Client(i);
    if (!c.CreateRoom(name, options)) return false;
    // Waits for the end of Joining, not for the room itself, so that a refusal returns at once
    // instead of using up the frames. This needs an accepted call to have put the client into
    // Joining already.
    return RunUntil([&] { return c.State() != ClientState::Joining; }) && c.InRoom();
}

bool NetCluster::JoinRoom(size_t i, const std::string& name) {
    RealtimeClient& c = Client(i);
    if (!c.JoinRoom(name)) return false;
    return RunUntil([&] { return c.State() != ClientState::Joining; }) && c.InRoom();
}

bool NetCluster::LeaveRoom(size_t i, bool inactive) {
    RealtimeClient& c = Client(i);
    if (!c.LeaveRoom(inactive)) return false;
    return RunUntil([&] { return c.State() == ClientState::ConnectedToMaster; });
}

// Does not connect anyone, so ConnectAll has to come first.
bool NetCluster::AllInRoom(const std::string& name, const RoomOptions& options) {
    if (!CreateRoom(0, name, options)) return false;
    for (size_t i = 1; i < Size(); ++i)
        if (!JoinRoom(i, name)) return false;
    // The last joiner being in is not enough, since earlier members still have to hear of it: with
    // three clients, client 0 must also count 3. InRoom is tested first because CurrentRoom is
    // dereferenced.
    return RunUntil([&] {
        for (size_t i = 0; i < Size(); ++i)
            if (!Client(i).InRoom() || Client(i).CurrentRoom()->PlayerCount() != static_cast<int>(Size()))
                return false;
        return true;
    });
}

}  // namespace tumbleroo::test
