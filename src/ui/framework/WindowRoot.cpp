/*
 * Publishes the UI root in Awake and serves its camera and layers through static accessors. The
 * children are looked up by name once, so one added or renamed later is not picked up. The layer
 * accessors pass through FromRoot, which covers a missing root, and then through Layer, which
 * covers a missing or dying child.
 */
#include "src/ui/framework/WindowRoot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"

namespace game {
namespace {
const auto kReg = engine::Reflect<WindowRoot>("WindowRoot").Base<engine::Behaviour>();

// The return type follows the lambda's, which has to be a pointer so that nullptr can stand for a
// missing root.
template <class F>
auto FromRoot(F read) -> decltype(read(std::declval<WindowRoot&>())) {
    WindowRoot* root = WindowRoot::Instance();
    return root ? read(*root) : nullptr;
}
}  // namespace

WindowRoot* WindowRoot::Instance() {
    return engine::Published<WindowRoot>::Get();
}

void WindowRoot::Awake() {
    engine::Published<WindowRoot>::Set(this);
    // Without this a scene change would destroy the root together with its layers and the windows
    // on them.
    GetWorld().DontDestroyOnLoad(gameObject());
    engine::Transform& self = transform();
    auto child = [&self](const char* name) { return engine::Ref<engine::Transform>(self.Find(name)); };
    engine::Transform* camera = self.Find("UICamera");
    mUICamera = camera ? camera->gameObject().GetComponent<engine::Camera>() : nullptr;
    mHUD = child("HUD");
    mUI = child("UI");
    mMessage = child("Message");
    mError = child("Error");
    mWaiting = child("Waiting");
    mLoading = child("Loading");
}

// The weak reference reads as null once the object is gone; the IsDestroying check also covers the
// time between the destroy request and the actual removal, so that no window is placed on a dying
// layer.
engine::Transform* WindowRoot::Layer(const engine::Ref<engine::Transform>& layer) const {
    engine::Transform* t = layer.Get();
    return t && !t->IsDestroying() ? t : nullptr;
}

engine::Camera* WindowRoot::UICamera() {
    return FromRoot([](WindowRoot& r) { return r.mUICamera.Get(); });
}
engine::Transform* WindowRoot::HUD() {
    return FromRoot([](WindowRoot& r) { return r.Layer(r.mHUD); });
}
engine::Transform* WindowRoot::UI() {
    return FromRoot([](WindowRoot& r) { return r.Layer(r.mUI); });
}
engine::Transform* WindowRoot::Message() {
    return FromRoot([](WindowRoot& r) { return r.Layer(r.mMessage); });
}
engine::Transform* WindowRoot::Error() {
    return FromRoot([](WindowRoot& r) { return r.Layer(r.mError); });
}
engine::Transform* WindowRoot::Waiting() {
    return FromRoot([](WindowRoot& r) { return r.Layer(r.mWaiting); });
}
engine::Transform* WindowRoot::Loading() {
    return FromRoot([](WindowRoot& r) { return r.Layer(r.mLoading); });
}

}  // namespace game
