/*
 * Shows or hides the loading veil from a fire-and-forget coroutine that first opens the window
 * when none exists, so neither public call waits for it.
 */
#include "src/scene/GlobalScript.h"

#include "engine/core/Async.h"
#include "src/ui/framework/EmptyForLoadingWnd.h"
#include "src/ui/framework/Window.h"

namespace game {
namespace {

engine::FireAndForget SetVeil(bool shown) {
    using Veil = Window<EmptyForLoadingWnd>;
    if (!Veil::Exist()) co_await Veil::Open();
    if (shown)
        Veil::Show();
    else
        Veil::Hide();
}

}  // namespace

void GlobalScript::ShowLoadingStart() {
    SetVeil(true);
}
void GlobalScript::ShowLoadingEnd() {
    SetVeil(false);
}

}  // namespace game
