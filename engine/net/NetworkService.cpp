/*
 * Connects a RealtimeClient to the networked objects of one world. Each frame NetworkReceive
 * services the client, and NetworkSend writes the state of our own views and flushes, on two
 * separate timers. Local requests go out through the client, while its ViewHost callbacks create,
 * destroy and call objects here, finding them by view id in mViews. Those callbacks enter the
 * world's scope first, since they run engine and component code.
 */
#include "engine/net/NetworkService.h"

#include <algorithm>
#include <exception>

#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/net/EnetTransport.h"
#include "engine/net/NetworkView.h"
#include "engine/net/ValueConvert.h"

namespace engine {

namespace {
LogLevel ToEngine(net::LogLevel l) {
    switch (l) {
        case net::LogLevel::Debug:
            return LogLevel::Debug;
        case net::LogLevel::Info:
            return LogLevel::Info;
        case net::LogLevel::Warning:
            return LogLevel::Warning;
        case net::LogLevel::Error:
            return LogLevel::Error;
    }
    // Reached only by a value that matches no enumerator.
    return LogLevel::Info;
}
}  // namespace

// Binds to the world that is current during construction, so that world must be in scope by then.
NetworkService::NetworkService() : mWorld(&World::Current()) {
    mInstantiateHook = [this](const std::string& name, Vector3 position, Quaternion rotation) -> GameObject* {
        auto tmpl = mWorld->Get<Resources>().Load<ObjectTemplate>(name);
        if (!tmpl) return nullptr;
        // The object learns who owns it before any of its components wakes.
        return engine::Instantiate(*tmpl, position, rotation, [this](GameObject& made) {
            // mAdopting is set only while OnInstantiate runs the hook. Clearing it below tells
            // OnInstantiate that the identity was handed over, and keeps a second object made
            // during the same call from taking it.
            if (!mAdopting) return;
            if (auto* view = made.GetComponent<NetworkView>()) Adopt(*view, *mAdopting);
            mAdopting = nullptr;
        });
    };
    MakeClient(net::EnetFactory());
}

NetworkService::~NetworkService() {
    // The client is declared before the view maps and so is destroyed after them; detaching it
    // first keeps it from calling back into members that are gone.
    if (mClient) {
        mClient->SetViewHost(nullptr);
        mClient->SetListener(nullptr);
    }
}

// Seconds become milliseconds on top of a base of 1000, so 2.5 s gives 3500 and the clock does not
// start at zero.
uint64_t NetworkService::NowMs() const {
    // Unscaled time: a paused or slowed game still pings and times out in real time.
    return 1000 + static_cast<uint64_t>(mWorld->Time().unscaledTime * 1000.0);
}

void NetworkService::MakeClient(net::TransportFactory factory) {
    net::ClientConfig cfg;
    cfg.transport = std::move(factory);
    cfg.clockMs = [this] { return NowMs(); };
    World* world = mWorld;
    cfg.log = [world](net::LogLevel level, std::string_view text) {
        World::Scope scope(*world);
        Log::Write(ToEngine(level), text);
    };
    // The old client is detached before the assignment below destroys it, so it cannot report to
    // this service or the listener on its way out.
    if (mClient) {
        mClient->SetViewHost(nullptr);
        mClient->SetListener(nullptr);
    }
    mClient = std::make_unique<net::RealtimeClient>(std::move(cfg));
    mClient->SetViewHost(this);
    mClient->SetListener(mListener);
}

void NetworkService::UseTransport(net::TransportFactory factory) {
    MakeClient(std::move(factory));
}

void NetworkService::SetListener(net::RealtimeListener* listener) {
    // Remembered here as well, so that MakeClient can pass it to a replacement client.
    mListener = listener;
    mClient->SetListener(listener);
}

void NetworkService::SetSendRate(int perSecond) {
    // At least 1, because NetworkSend divides by the rate.
    mSendRate = std::max(1, perSecond);
}
void NetworkService::SetSerializationRate(int perSecond) {
    mSerializationRate = std::max(1, perSecond);
}

// ---- frame hooks ----

void NetworkService::NetworkReceive() {
    mClient->Service();
}

void NetworkService::NetworkSend() {
    uint64_t now = NowMs();
    // State is written before the flush, so when both timers are due it leaves in the same frame.
    if (now >= mNextSerializeMs) {
        mNextSerializeMs = now + 1000 / static_cast<uint64_t>(mSerializationRate);
        Serialize();
    }
    if (now >= mNextSendMs) {
        // The next time counts from now, not from the missed deadline, so a slow frame causes no
        // burst. The default 20 per second gives 50 ms; with frames of 16 ms the flush comes every
        // fourth frame, after 64 ms. Rates above 1000 give an interval of 0, which means every
        // frame.
        mNextSendMs = now + 1000 / static_cast<uint64_t>(mSendRate);
        mClient->SendOutgoing();
    }
}

void NetworkService::Serialize() {
    if (!mClient->InRoom()) return;
    // Iterates over a copy, because OnSerializeView is component code that may register or
    // unregister views and so change mViews.
    std::vector<NetworkView*> views;
    for (auto& [id, v] : mViews) views.push_back(v);
    for (NetworkView* v : views) {
        if (v->observed.empty() || !v->isMine() || v->IsDestroying()) continue;
        net::StateStream stream;
        NetworkMessageInfo info{mClient->LocalActor(), mClient->ServerTimestamp(), v};
        // The observed components write one after another into a single stream without separators,
        // so the receiving view needs the same components in the same order.
        for (auto& ref : v->observed) {
            auto* obs = dynamic_cast<INetworkObserved*>(ref.Get());
            if (!obs) continue;
            try {
                obs->OnSerializeView(stream, info);
            } catch (const std::exception& e) {
                Log::Error("NetworkView: state of view {0} not written: {1}", v->viewID(), e.what());
            }
        }
        // A view that wrote nothing sends no record.
        if (stream.Count() > 0) mClient->SendState(v->viewID(), stream.Encode());
    }
}

// ---- views ----

void NetworkService::Register(NetworkView& view) {
    // On a duplicate id the newest view wins; the earlier one stays alive but can no longer be
    // found by id.
    int32_t id = view.mViewId;
    auto it = mViews.find(id);
    if (it != mViews.end() && it->second != &view)
        Log::Warning("NetworkView: view id {0} already used by '{1}'; '{2}' takes it", id,
                     it->second->gameObject().name(), view.gameObject().name());
    mViews[id] = &view;
    view.mRegistered = true;
    // A scene object the room already destroyed (the scene loaded after the join) goes at once.
    if (view.isSceneView() && mClient->InRoom() && mClient->IsSceneViewDestroyed(id))
        mWorld->Destroy(&view.gameObject());
}

void NetworkService::Unregister(NetworkView& view) {
    auto it = mViews.find(view.mViewId);
    // The entry may by now belong to another view that took over the id, and that one must stay.
    // The lookup uses the current id, so unregister a view before changing its id.
    if (it != mViews.end() && it->second == &view) mViews.erase(it);
    view.mRegistered = false;
}

NetworkView* NetworkService::FindView(int32_t viewId) const {
    auto it = mViews.find(viewId);
    return it == mViews.end() ? nullptr : it->second;
}

GameObject* NetworkService::Instantiate(const std::string& templateName, Vector3 position,
                                        Quaternion rotation, const std::vector<net::Value>& data) {
    return InstantiateImpl(templateName, position, rotation, data, false);
}

GameObject* NetworkService::InstantiateRoomObject(const std::string& templateName, Vector3 position,
                                                  Quaternion rotation, const std::vector<net::Value>& data) {
    return InstantiateImpl(templateName, position, rotation, data, true);
}

GameObject* NetworkService::InstantiateImpl(const std::string& templateName, Vector3 position,
                                            Quaternion rotation, const std::vector<net::Value>& data,
                                            bool room) {
    // The object comes back through mJustMade, which OnInstantiate fills while the client's
    // Instantiate is still running. Clearing it first keeps an object made earlier for a remote
    // player from being returned as this call's result.
    mJustMade = nullptr;
    if (mClient->Instantiate(templateName, position, rotation, room, data) == 0) return nullptr;
    GameObject* made = mJustMade;
    mJustMade = nullptr;
    return made;
}

// Serves local and remote instantiations alike. The hook may adopt the view while building the
// object; otherwise it is adopted after the hook returns.
void NetworkService::OnInstantiate(const net::InstantiateData& d) {
    World::Scope scope(*mWorld);
    GameObject* go = nullptr;
    mAdopting = &d;
    try {
        go = mInstantiateHook ? mInstantiateHook(d.templateName, d.position, d.rotation) : nullptr;
    } catch (const std::exception& e) {
        Log::Error("NetworkService: instantiation of '{0}' failed: {1}", d.templateName, e.what());
    }
    // Null here means the hook took the data. The pointer is cleared in any case, as it refers to
    // an argument of this call.
    const bool adopted = mAdopting == nullptr;
    mAdopting = nullptr;
    if (!go) {
        Log::Error("NetworkService: no template '{0}' to instantiate view {1}", d.templateName, d.viewId);
        return;
    }
    auto* view = go->GetComponent<NetworkView>();
    if (!view) {
        Log::Error("NetworkService: template '{0}' has no NetworkView", d.templateName);
        // A local caller still gets the object, but it is not recorded as a network object, so
        // OnRoomCleared leaves it alone.
        mJustMade = go;
        return;
    }
    // A hook that built the object itself could not hand it its identity before it woke.
    if (!adopted) Adopt(*view, d);
    mNetworkObjects.insert(d.viewId);
    mJustMade = go;
}

void NetworkService::Adopt(NetworkView& view, const net::InstantiateData& d) {
    view.mOwner = d.owner;
    view.mCreator = d.creator;
    view.mData = d.data;
    // The id goes last, so that owner, creator and data are already in place when the setter runs.
    view.viewID(d.viewId);
}

// Only asks the client; the object itself is removed in OnNetworkDestroy.
bool NetworkService::Destroy(NetworkView& view) {
    return mClient->Destroy(view.viewID());
}

bool NetworkService::Destroy(GameObject& object) {
    auto* view = object.GetComponent<NetworkView>();
    if (!view) {
        Log::Warning("NetworkService: network destroy of '{0}', which has no NetworkView", object.name());
        return false;
    }
    return Destroy(*view);
}

void NetworkService::OnNetworkDestroy(int32_t viewId) {
    World::Scope scope(*mWorld);
    mNetworkObjects.erase(viewId);
    NetworkView* v = FindView(viewId);
    if (!v) return;
    // Unregistering before the destroy means that no later message can find the view by its id,
    // even while the object still exists.
    Unregister(*v);
    mWorld->Destroy(&v->gameObject());
}

void NetworkService::OnRoomCleared() {
    World::Scope scope(*mWorld);
    // Works on a copy of the ids, in case destroying an object runs code that changes the set.
    // Scene views are not in it, because only OnInstantiate adds ids, so they survive leaving the
    // room.
    for (int32_t id : std::vector<int32_t>(mNetworkObjects.begin(), mNetworkObjects.end())) {
        if (NetworkView* v = FindView(id)) {
            Unregister(*v);
            mWorld->Destroy(&v->gameObject());
        }
    }
    mNetworkObjects.clear();
}

// ---- calls ----

bool NetworkService::Rpc(NetworkView& view, const std::string& method, net::RpcTarget target,
                         const std::vector<Variant>& args) {
    // Converts all arguments before sending, so a call with one unsuitable argument is not sent at
    // all.
    std::vector<net::Value> values;
    if (!net::ToValues(args, values)) {
        Log::Error("NetworkView: remote call '{0}' has an argument with no network form", method);
        return false;
    }
    return mClient->Rpc(view.viewID(), method, target, values);
}

// Returns false only when the view is missing or being destroyed. A call that reached the view
// counts as handled even if no component knows the method or a handler failed.
bool NetworkService::OnRpc(int32_t viewId, const std::string& method, const std::vector<net::Value>& args,
                           const net::RpcInfo& info) {
    World::Scope scope(*mWorld);
    NetworkView* view = FindView(viewId);
    if (!view || view->IsDestroying()) return false;
    std::vector<Variant> vargs;
    for (const auto& a : args) vargs.push_back(net::ToVariant(a));
    std::vector<Variant> withSender = vargs;
    withSender.push_back(Variant(int64_t{info.sender}));
    NetworkMessageInfo msg{info.sender, info.serverTime, view};
    // Handlers can nest when one call leads to another being dispatched, so the outer call's info
    // is kept and put back afterwards. msg is a local, so the pointer must not outlast this
    // function.
    const NetworkMessageInfo* outer = mCurrentCall;
    mCurrentCall = &msg;
    bool found = false;
    // Copy the list: a handler may add or remove components.
    std::vector<Component*> comps;
    for (auto& c : view->gameObject().components()) comps.push_back(c.get());
    // Each component with a method of that name gets the call, not just the first.
    for (Component* c : comps) {
        const TypeInfo* type = TypeRegistry::Find(typeid(*c));
        const MethodInfo* m = type ? type->FindMethod(method) : nullptr;
        if (!m) continue;
        found = true;
        std::string error;
        MethodResult result;
        // A handler with one parameter more than was sent also receives the sender's actor number,
        // as its last argument: for a call with 2 arguments, a method of arity 3 gets both and
        // then the sender.
        const auto& use = m->arity == static_cast<int>(vargs.size()) + 1 ? withSender : vargs;
        // Catching per component lets the remaining ones still receive the call and lets
        // mCurrentCall be restored below.
        try {
            if (!m->call(*c, use, result, error))
                Log::Error("NetworkView: remote call '{0}' on view {1} dropped: {2}", method, viewId, error);
        } catch (const std::exception& e) {
            Log::Error("NetworkView: remote call '{0}' on view {1} failed: {2}", method, viewId, e.what());
        }
    }
    mCurrentCall = outer;
    if (!found)
        Log::Warning("NetworkView: no component of view {0} has the remote call '{1}'", viewId, method);
    return true;
}

void NetworkService::OnStateRecord(int32_t viewId, int32_t sender, std::span<const uint8_t> record) {
    World::Scope scope(*mWorld);
    NetworkView* view = FindView(viewId);
    // Our own views are skipped, since their state is written here and an incoming record would
    // overwrite it.
    if (!view || view->IsDestroying() || view->isMine()) return;
    // Built over the record, the stream makes the same OnSerializeView that writes in Serialize
    // read instead.
    net::StateStream stream(record);
    NetworkMessageInfo info{sender, mClient->ServerTimestamp(), view};
    for (auto& ref : view->observed) {
        auto* obs = dynamic_cast<INetworkObserved*>(ref.Get());
        if (!obs) continue;
        try {
            obs->OnSerializeView(stream, info);
        } catch (const std::exception& e) {
            Log::Error("NetworkView: state of view {0} not read: {1}", viewId, e.what());
        }
        // After a failed read the start of the next component's items is unknown, so the rest of
        // the list is skipped. Components already served keep what they read.
        if (stream.Failed()) {
            Log::Warning("NetworkView: state record of view {0} does not fit its observed components",
                         viewId);
            break;
        }
    }
}

}  // namespace engine
