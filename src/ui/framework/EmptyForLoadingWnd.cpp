/*
 * Fades in a veil over long waits and gives up the session when one lasts too long. Each OnEnable
 * restarts both the fade and the Init countdown, while VeilGuardHold objects keep a count per
 * World that Init waits on before it acts.
 */
#include "src/ui/framework/EmptyForLoadingWnd.h"

#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "src/core/KestrumTools.h"

namespace game {
namespace {
const auto kReg = engine::Reflect<EmptyForLoadingWnd>("EmptyForLoadingWnd")
                      .Base<BaseWindow>()
                      .Method("Init", &EmptyForLoadingWnd::Init);

struct VeilGuardState {
    int holds = 0;
};
}  // namespace

VeilGuardHold::VeilGuardHold() : mWorld(&engine::World::Current()) {
    ++mWorld->Get<VeilGuardState>().holds;
}
VeilGuardHold::~VeilGuardHold() {
    // Find does not create the state, so a hold that outlives it changes nothing.
    if (auto* state = mWorld->Find<VeilGuardState>()) --state->holds;
}
bool VeilGuardHold::Held() {
    auto* state = engine::World::Current().Find<VeilGuardState>();
    return state && state->holds > 0;
}

void EmptyForLoadingWnd::Awake() {
    mCanvasGroup = KestrumTools::GetComponent<engine::CanvasGroup>(*this, "Root");
}

void EmptyForLoadingWnd::OnEnable() {
    // A fade left from the last showing would fight the new one over alpha.
    engine::Tweens::Kill(TweenID());
    if (engine::CanvasGroup* group = mCanvasGroup.Get()) {
        group->alpha(0);
        engine::Tweens::Fade(*group, 1, kFadeDuration)->SetDelay(kFadeDelay).SetId(TweenID());
    }
    StartCoroutine(Init());
}

engine::Routine EmptyForLoadingWnd::Init() {
    co_await engine::WaitForSeconds{kGuardSeconds};
    // A hold delays the end but does not restart the count: released at 10 s, the session still
    // ends at 30 s; released at 45 s, it ends then.
    co_await engine::WaitUntil{[] { return !VeilGuardHold::Held(); }};
    GiveUpSession()();
}

}  // namespace game
