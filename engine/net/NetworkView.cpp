/*
 * Gives a game object its network identity and smooths the movement of remote copies. A view
 * enters or leaves the NetworkService registry as its id is set or the object dies, and passes
 * ownership questions and remote calls on to that service. NetworkTransformSync exchanges a pose
 * through a StateStream, and Update then moves the transform towards the last received pose.
 */
#include "engine/net/NetworkView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"

namespace engine {

namespace {
const auto kViewReg = Reflect<NetworkView>("NetworkView")
                          .Base<Behaviour>()
                          .Field("viewID", &NetworkView::sceneViewId)
                          .Field("observed", &NetworkView::observed);
const auto kSyncReg = Reflect<NetworkTransformSync>("NetworkTransformSync").Base<Behaviour>();
}  // namespace

NetworkView::~NetworkView() {
    if (!mRegistered) return;
    // Find may yield null, so a view that outlives the service skips the unregistration.
    if (World* w = &GetWorld())
        if (auto* s = w->Find<NetworkService>()) s->Unregister(*this);
}

void NetworkView::viewID(int32_t id) {
    auto& service = GetWorld().Get<NetworkService>();
    // The view must leave the registry while it still carries the old id.
    if (mRegistered) service.Unregister(*this);
    mViewId = id;
    if (id > 0) service.Register(*this);
}

void NetworkView::Awake() {
    // A fixed id from the scene or template registers before the first frame.
    if (mViewId == 0 && sceneViewId > 0) viewID(sceneViewId);
}

void NetworkView::OnDestroy() {
    if (mRegistered) GetWorld().Get<NetworkService>().Unregister(*this);
}

int32_t NetworkView::controllerActorNr() const {
    return GetWorld().Get<NetworkService>().Client().ControllerOf(mOwner);
}

bool NetworkView::isMine() const {
    return GetWorld().Get<NetworkService>().Client().IsMine(mOwner);
}

bool NetworkView::RPC(const std::string& method, net::RpcTarget target, const std::vector<Variant>& args) {
    return GetWorld().Get<NetworkService>().Rpc(*this, method, target, args);
}

// ---- NetworkTransformSync ----

void NetworkTransformSync::OnSerializeView(net::StateStream& stream, const NetworkMessageInfo& info) {
    Transform& t = transform();
    if (stream.IsWriting()) {
        Quaternion r = t.rotation();
        stream.Send(net::Value(t.position()));
        stream.Send(net::Value(Vector3{r.x, r.y, r.z}));
        stream.Send(net::Value(r.w));
        return;
    }
    Vector3 p, q;
    float w = 1;
    // Reading into locals first means a short stream leaves a running interpolation untouched.
    if (!stream.Receive(p) || !stream.Receive(q) || !stream.Receive(w)) return;
    // Starting from the current pose, not the previous target, avoids a jump when a new pose
    // arrives midway.
    mFromPosition = t.position();
    mFromRotation = t.rotation();
    mToPosition = p;
    mToRotation = Quaternion(q.x, q.y, q.z, w);
    mElapsed = 0;
    int rate = GetWorld().Get<NetworkService>().SerializationRate();
    mDuration = rate > 0 ? 1.0 / rate : 0.1;
    mHasTarget = true;
}

void NetworkTransformSync::Update() {
    if (!mHasTarget) return;
    auto* view = GetComponent<NetworkView>();
    // Once this client controls the object, a leftover target would fight local movement.
    if (view && view->isMine()) {
        mHasTarget = false;
        return;
    }
    mElapsed += GetWorld().Time().unscaledDeltaTime;
    // Halfway through, 0.05 s of 0.1 s gives k = 0.5; the clamp holds the object at its target
    // when the next pose is late.
    float k = mDuration > 0 ? static_cast<float>(std::min(1.0, mElapsed / mDuration)) : 1.f;
    transform().position(Vector3::Lerp(mFromPosition, mToPosition, k));
    transform().rotation(Quaternion::Slerp(mFromRotation, mToRotation, k));
    if (k >= 1) mHasTarget = false;
}

}  // namespace engine
