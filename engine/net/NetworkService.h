#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Variant.h"
#include "engine/core/WorldService.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/net/RealtimeClient.h"
#include "engine/net/StateStream.h"

namespace engine {

class World;
class GameObject;
class NetworkView;

// What an observed component or a call handler learns about the message at hand.
struct NetworkMessageInfo {
    int32_t sender = 0;      // actor number of the writer or caller
    uint32_t timestamp = 0;  // server time stamp (ms, wrapping)
    NetworkView* view = nullptr;
};

// A component observed by a NetworkView: it writes its state when the view is ours and reads it
// on the other clients, at the serialisation rate, items in the same order.
class INetworkObserved {
public:
    virtual ~INetworkObserved() = default;
    virtual void OnSerializeView(net::StateStream& stream, const NetworkMessageInfo& info) = 0;
};

// The realtime client of one world and its networked objects. The frame loop calls it in step 1
// (deliver queued events and calls, unless the incoming queue is paused) and step 13 (state
// streams at the serialisation rate, flush at the send rate). Get it with world.Get<NetworkService>().
class NetworkService : public WorldService, private net::ViewHost {
public:
    // Makes the object of an instantiation by template name; the default loads the template from
    // the world's Resources and instantiates it at the pose, its view knowing its owner, creator,
    // instantiation data and id before any component wakes. A hook's own objects learn them after.
    using InstantiateHook = std::function<GameObject*(const std::string& templateName, Vector3, Quaternion)>;

    NetworkService();
    ~NetworkService() override;

    net::RealtimeClient& Client() { return *mClient; }
    // Replaces the client with one over this transport (before connecting; tests pass the
    // in-memory network's factory). The listener stays.
    void UseTransport(net::TransportFactory factory);
    void SetListener(net::RealtimeListener* listener);

    void SetSendRate(int perSecond);
    int SendRate() const { return mSendRate; }
    void SetSerializationRate(int perSecond);
    int SerializationRate() const { return mSerializationRate; }

    void SetInstantiateHook(InstantiateHook hook) { mInstantiateHook = std::move(hook); }
    // Networked instantiation owned by the local player, or by the room (master client only). The
    // object exists when the call returns; none on failure (logged).
    GameObject* Instantiate(const std::string& templateName, Vector3 position, Quaternion rotation,
                            const std::vector<net::Value>& data = {});
    GameObject* InstantiateRoomObject(const std::string& templateName, Vector3 position, Quaternion rotation,
                                      const std::vector<net::Value>& data = {});
    // Network destroy (by the owner or the master): the object goes on every client.
    bool Destroy(NetworkView& view);
    bool Destroy(GameObject& object);

    NetworkView* FindView(int32_t viewId) const;
    // The call being dispatched (inside a remote-call handler), else none.
    const NetworkMessageInfo* CurrentCall() const { return mCurrentCall; }
    // Sends a call by method name with engine arguments; false when an argument has no wire form.
    bool Rpc(NetworkView& view, const std::string& method, net::RpcTarget target,
             const std::vector<Variant>& args);

    // Used by NetworkView.
    void Register(NetworkView& view);
    void Unregister(NetworkView& view);

    void NetworkReceive() override;
    void NetworkSend() override;

private:
    GameObject* InstantiateImpl(const std::string& templateName, Vector3 position, Quaternion rotation,
                                const std::vector<net::Value>& data, bool room);
    uint64_t NowMs() const;
    void MakeClient(net::TransportFactory factory);
    void Serialize();

    // net::ViewHost
    void OnInstantiate(const net::InstantiateData& data) override;
    // Owner, creator, instantiation data and view id of a networked instantiation.
    void Adopt(NetworkView& view, const net::InstantiateData& data);
    void OnNetworkDestroy(int32_t viewId) override;
    bool OnRpc(int32_t viewId, const std::string& method, const std::vector<net::Value>& args,
               const net::RpcInfo& info) override;
    void OnStateRecord(int32_t viewId, int32_t sender, std::span<const uint8_t> record) override;
    void OnRoomCleared() override;

    World* mWorld;
    std::unique_ptr<net::RealtimeClient> mClient;
    net::RealtimeListener* mListener = nullptr;
    InstantiateHook mInstantiateHook;
    std::map<int32_t, NetworkView*> mViews;
    std::set<int32_t> mNetworkObjects;  // views made by instantiation (removed when the room is left)
    GameObject* mJustMade = nullptr;
    const net::InstantiateData* mAdopting = nullptr;  // the instantiation being made, until adopted
    const NetworkMessageInfo* mCurrentCall = nullptr;
    int mSendRate = 20;
    int mSerializationRate = 10;
    uint64_t mNextSendMs = 0;
    uint64_t mNextSerializeMs = 0;
};

}  // namespace engine
