#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Camera.h"

namespace game {

// The persistent UI root of the first scene. Its children are the layers windows are placed on,
// each found by name when the root is created: "UICamera", "HUD" (the overhead boxes, no windows),
// "UI" (the ordinary windows), "Message" (message box and tip), "Error" (error box), "Waiting" (the
// loading veil) and "Loading" (the loading screen). The accessors read the current world's root and
// give none before it exists or once it is gone.
class WindowRoot : public engine::Behaviour {
public:
    static WindowRoot* Instance();
    static engine::Camera* UICamera();
    static engine::Transform* HUD();
    static engine::Transform* UI();
    static engine::Transform* Message();
    static engine::Transform* Error();
    static engine::Transform* Waiting();
    static engine::Transform* Loading();

    void Awake() override;

private:
    engine::Transform* Layer(const engine::Ref<engine::Transform>& layer) const;

    engine::Ref<engine::Camera> mUICamera;
    engine::Ref<engine::Transform> mHUD, mUI, mMessage, mError, mWaiting, mLoading;
};

}  // namespace game
