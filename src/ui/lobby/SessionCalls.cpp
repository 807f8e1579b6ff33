// The lobby's answers to what the session asks of its windows.
#include "engine/core/Async.h"
#include "src/net/LobbyHooks.h"
#include "src/ui/framework/Window.h"
#include "src/ui/lobby/HeroDetailWnd.h"
#include "src/ui/lobby/MatchWnd.h"
#include "src/ui/lobby/ReconnectionWnd.h"
#include "src/ui/lobby/RoomWnd.h"

namespace game {
namespace {

// The opened window is not handed back, since the session only asks for it to appear.
engine::FireAndForget OpenReconnectionWnd() {
    co_await Window<ReconnectionWnd>::Open();
}

// Either window counts as waiting; RoomWnd is asked only when no MatchWnd exists.
const bool kWaiting =
    LobbyHooks::WaitingForMatch().Fill([] { return Window<MatchWnd>::Exist() || Window<RoomWnd>::Exist(); });
const bool kReconnection = LobbyHooks::OpenReconnection().Fill(OpenReconnectionWnd);
// Redraws the hero details only while that window has an instance.
const bool kBackPack = LobbyHooks::BackPackChanged().Fill([] {
    if (HeroDetailWnd* hero = Window<HeroDetailWnd>::Instance()) hero->Init();
});

}  // namespace
}  // namespace game
