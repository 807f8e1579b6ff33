#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Variant.h"
#include "engine/net/NetworkService.h"
#include "engine/net/Protocol.h"

namespace engine {

// The network identity of a game object: a view id, the owning actor (0 for room and scene
// objects, which the master client controls) and the components whose state it streams.
// Instantiated objects get their id from the instantiation; scene objects and windows set a fixed
// id (below 1000) before their first frame, by the template field "viewID" or by viewID(n) in Awake.
class NetworkView : public Behaviour {
public:
    // Template field: a fixed view id for a scene object or window; 0 for instantiated objects.
    int sceneViewId = 0;
    // Template field: the observed components (each must implement INetworkObserved).
    std::vector<Ref<Component>> observed;

    ~NetworkView() override;

    int32_t viewID() const { return mViewId; }
    void viewID(int32_t id);
    int32_t ownerActorNr() const { return mOwner; }
    // The actor in control: the owner, or the master client for room and scene objects.
    int32_t controllerActorNr() const;
    bool isMine() const;
    bool isSceneView() const { return mViewId > 0 && mViewId < net::kViewIdsPerActor; }
    int32_t creatorActorNr() const { return mCreator; }
    const std::vector<net::Value>& instantiationData() const { return mData; }
    void AddObserved(Component& c) { observed.emplace_back(&c); }

    // A remote call by method name on this view's object: dispatched on the receivers to every
    // component of the object that registered the method; a handler whose last parameter is one
    // more than the arguments sent receives the sender's actor number there.
    bool RPC(const std::string& method, net::RpcTarget target, const std::vector<Variant>& args = {});

    void Awake() override;
    void OnDestroy() override;

private:
    friend class NetworkService;
    int32_t mViewId = 0;
    int32_t mOwner = 0;
    int32_t mCreator = 0;
    bool mRegistered = false;
    std::vector<net::Value> mData;
};

// Moves remote copies smoothly: the owner writes position and rotation; readers interpolate from
// where the object is to the received pose over one serialisation period. Add it to the view's
// observed components.
class NetworkTransformSync : public Behaviour, public INetworkObserved {
public:
    void OnSerializeView(net::StateStream& stream, const NetworkMessageInfo& info) override;
    void Update() override;

private:
    bool mHasTarget = false;
    Vector3 mFromPosition, mToPosition;
    Quaternion mFromRotation, mToRotation;
    double mElapsed = 0;
    double mDuration = 0.1;
};

}  // namespace engine
