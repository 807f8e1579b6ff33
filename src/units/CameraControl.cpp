/*
 * Places the battle camera's rig at an offset from the local hero once a frame and turns it to the
 * hero. Follow reads CameraPosition each time, so ApplyCameraPosition only has to animate that
 * offset for the view to glide.
 */
#include "src/units/CameraControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Camera.h"
#include "src/units/Unit.h"
#include "src/units/UnitManager.h"

namespace game {
namespace {

const auto kReg = engine::Reflect<CameraControl>("CameraControl")
                      .Base<engine::Behaviour>()
                      .Field("CameraPosition", &CameraControl::CameraPosition);

// The hero to follow: this client's, while it lives.
Unit* LiveHero() {
    Unit* hero = UnitManager::Instance().LocalPlayer().get();
    return hero && !hero->Dead() && hero->Transform() ? hero : nullptr;
}

}  // namespace

CameraControl* CameraControl::Instance() {
    return engine::Published<CameraControl>::Get();
}

void CameraControl::Awake() {
    engine::Published<CameraControl>::Set(this);
    mCamera = GetComponentInChildren<engine::Camera>(true);
    // Keeps the scene's offset, since glides overwrite CameraPosition.
    mCameraPosition = CameraPosition;
}

// After the frame's updates, so the rig stands where the hero ended this frame.
void CameraControl::LateUpdate() {
    Follow();
}

void CameraControl::Follow() {
    Unit* hero = LiveHero();
    if (!hero) return;
    mPos = hero->Transform()->position();
    transform().position(mPos + CameraPosition);
    transform().LookAt(mPos, engine::Vector3::Up());
}

void CameraControl::OnRevive() {
    if (Unit* hero = LiveHero()) mPos = hero->Transform()->position();
}

// With a scene offset of (0, 10, -8), vision 2 gives the target (0, 12, -10). From the scene's
// offset, delta is (0, -2, 2): v = 1 is the start and v = 0 the target.
void CameraControl::ApplyCameraPosition(int vision) {
    // Two glides at once would both write CameraPosition, so the older one ends first; the new one
    // starts from wherever it had got to.
    engine::Tweens::Kill(kTweenId);
    const auto lift = static_cast<float>(vision);
    const engine::Vector3 target(mCameraPosition.x, mCameraPosition.y + lift, mCameraPosition.z - lift);
    const engine::Vector3 delta = CameraPosition - target;
    // The tween may outlast the rig, so it holds a reference and tests it at each step.
    engine::Ref<CameraControl> self(this);
    engine::Tweens::Float(1, 0, kGlideSeconds,
                          [self, target, delta](float v) {
                              if (CameraControl* rig = self.Get()) rig->CameraPosition = target + delta * v;
                          })
        ->SetId(kTweenId)
        .SetEase(engine::Ease::InOutSine);
}

}  // namespace game
