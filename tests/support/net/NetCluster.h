#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/ChatClient.h"
#include "engine/net/MemoryTransport.h"
#include "engine/net/RealtimeClient.h"
#include "server/chat/ChatServer.h"
#include "server/realtime/RealtimeServer.h"

namespace tumbleroo::test {

// Records every callback of a realtime client as one line ("JoinedRoom", "PlayerEntered 2", ...)
// so that tests can compare sequences.
class RecordingListener : public engine::net::RealtimeListener {
public:
    std::vector<std::string> events;
    std::vector<engine::net::OperationResponse> responses;
    std::vector<engine::net::RoomInfo> roomList;
    std::function<void(const std::string&)> onEvent;  // runs after each record

    bool Has(const std::string& e) const;
    size_t Count(const std::string& e) const;
    void Clear() { events.clear(); }

    void OnConnected() override;
    void OnConnectFailed(engine::net::DisconnectCause c) override;
    void OnConnectionLost(engine::net::DisconnectCause c) override;
    void OnConnectedToMaster() override;
    void OnJoinedLobby() override;
    void OnLeftLobby() override;
    void OnRoomListUpdate(const std::vector<engine::net::RoomInfo>& rooms) override;
    void OnCreatedRoom() override;
    void OnCreateRoomFailed(int16_t code, const std::string& message) override;
    void OnJoinedRoom() override;
    void OnJoinRoomFailed(int16_t code, const std::string& message) override;
    void OnJoinRandomFailed(int16_t code, const std::string& message) override;
    void OnLeftRoom() override;
    void OnPlayerEntered(const engine::net::Player& p) override;
    void OnPlayerLeft(const engine::net::Player& p) override;
    void OnMasterClientSwitched(const engine::net::Player& p) override;
    void OnRoomPropertiesUpdate(const engine::net::PropertyTable& changed) override;
    void OnPlayerPropertiesUpdate(const engine::net::Player& p,
                                  const engine::net::PropertyTable& changed) override;
    void OnDisconnected(engine::net::DisconnectCause c) override;
    void OnEvent(uint8_t code, const std::vector<engine::net::Value>& data, int32_t sender) override;
    void OnOperationResponse(const engine::net::OperationResponse& r) override;

private:
    void Add(std::string e);
};

// A ViewHost without engine objects: it keeps the set of live views with their owners and
// records instantiations, destroys, calls ("rpc <view> <method> from <actor>") and state records.
class RecordingViewHost : public engine::net::ViewHost {
public:
    struct LiveView {
        engine::net::InstantiateData data;
    };
    std::map<int32_t, LiveView> views;  // instantiated views alive on this client
    std::set<int32_t> sceneViews;       // fixed scene views this client has (until destroyed)
    std::vector<std::string> log;
    std::vector<std::pair<int32_t, engine::net::Bytes>> states;
    std::function<void(int32_t viewId, const std::string& method, const std::vector<engine::net::Value>& args,
                       const engine::net::RpcInfo& info)>
        onRpc;

    size_t Count(const std::string& e) const;
    void OnInstantiate(const engine::net::InstantiateData& d) override;
    void OnNetworkDestroy(int32_t viewId) override;
    bool OnRpc(int32_t viewId, const std::string& method, const std::vector<engine::net::Value>& args,
               const engine::net::RpcInfo& info) override;
    void OnStateRecord(int32_t viewId, int32_t sender, std::span<const uint8_t> record) override;
    void OnRoomCleared() override;
};

struct ClusterOptions {
    uint32_t frameMs = 20;
    uint32_t latencyFrames = 0;
    uint16_t realtimePort = 5055;
    uint16_t chatPort = 5056;
    tumbleroo::server::realtime::RealtimeSettings realtime;
    tumbleroo::server::chat::ChatSettings chat;
    bool quietLog = true;  // keep the net log in `logLines` instead of stderr
};

// N realtime clients (and chat clients on demand) against one realtime service and one chat
// service, over the in-memory transport, stepped frame by frame on a virtual clock. Each frame:
// clock advances, network steps, services run, every client is serviced and flushed.
class NetCluster {
public:
    explicit NetCluster(size_t clients, ClusterOptions options = {});
    ~NetCluster();

    size_t AddClient();
    size_t Size() const { return mClients.size(); }
    engine::net::RealtimeClient& Client(size_t i) { return *mClients.at(i)->client; }
    RecordingListener& Events(size_t i) { return mClients.at(i)->listener; }
    RecordingViewHost& Views(size_t i) { return mClients.at(i)->views; }
    // A chat client for client i, made on first use.
    engine::net::ChatClient& Chat(size_t i, engine::net::ChatListener* listener = nullptr);
    tumbleroo::server::realtime::RealtimeServer& Server() { return *mServer; }
    tumbleroo::server::chat::ChatServer& ChatService() { return *mChatServer; }
    engine::net::MemoryNetwork& Network() { return mNet; }
    uint64_t NowMs() const { return mNowMs; }
    std::function<uint64_t()> Clock() {
        return [this] { return mNowMs; };
    }
    const std::vector<std::string>& LogLines() const { return mLog; }
    size_t LogCount(const std::string& needle) const;

    void Frame();
    void RunFrames(size_t n);
    // Steps until pred holds (checked after each frame); false when maxFrames pass first.
    bool RunUntil(const std::function<bool()>& pred, size_t maxFrames = 500);

    // Helpers; each returns whether the wanted state was reached.
    bool Connect(size_t i, const std::string& nickname = {});
    bool ConnectAll();
    bool JoinLobby(size_t i, const std::string& lobby = "LobbyIO");
    bool CreateRoom(size_t i, const std::string& name, const engine::net::RoomOptions& options = {});
    bool JoinRoom(size_t i, const std::string& name);
    bool LeaveRoom(size_t i, bool inactive = false);
    // Client 0 creates `name`, clients 1..n-1 join it, in order; every one sees all the others.
    bool AllInRoom(const std::string& name, const engine::net::RoomOptions& options = {});

private:
    struct Member {
        RecordingListener listener;
        RecordingViewHost views;
        std::unique_ptr<engine::net::RealtimeClient> client;
        std::unique_ptr<engine::net::ChatClient> chat;
        engine::net::ChatListener defaultChatListener;
    };

    ClusterOptions mOptions;
    engine::net::MemoryNetwork mNet;
    uint64_t mNowMs = 1000;
    std::vector<std::string> mLog;
    std::unique_ptr<engine::net::ServerTransport> mServerTransport, mChatTransport;
    std::unique_ptr<tumbleroo::server::realtime::RealtimeServer> mServer;
    std::unique_ptr<tumbleroo::server::chat::ChatServer> mChatServer;
    std::vector<std::unique_ptr<Member>> mClients;
};

}  // namespace tumbleroo::test
