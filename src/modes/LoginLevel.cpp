/*
 * Starts the login scene. OnStart launches StartAsync, which opens one window, connects the
 * session, runs a waiting start handler and only then does the base start. The visit flag and the
 * handler are kept in the World and not in the level, so they outlast one level object and are
 * there for the next.
 */
#include "src/modes/LoginLevel.h"

#include <utility>

#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "src/core/LevelHooks.h"
#include "src/net/NetworkManager.h"
#include "src/ui/framework/Window.h"
#include "src/ui/lobby/LoginWnd.h"
#include "src/ui/lobby/NotificationWnd.h"

namespace game {
namespace {

const auto kReg = engine::Reflect<LoginLevel>("LoginLevel").Base<BaseLevel>();
// Lets lower layers leave a handler without including this class; a second one replaces the first.
const bool kSetStart = LevelHooks::SetLoginStart().Fill(
    [](std::function<void()> handler) { LoginLevel::StartHandler() = std::move(handler); });

struct LoginState {
    bool FirstStart = false;
    LoginLevel::StartEventHandler Handler;
};
LoginState& State() {
    return engine::World::Current().Get<LoginState>();
}

}  // namespace

LoginLevel* LoginLevel::Instance() {
    return engine::Published<LoginLevel>::Get();
}
bool LoginLevel::FirstStart() {
    return State().FirstStart;
}
LoginLevel::StartEventHandler& LoginLevel::StartHandler() {
    return State().Handler;
}

void LoginLevel::OnAwake() {
    engine::Published<LoginLevel>::Set(this);
    BaseLevel::OnAwake();
}

void LoginLevel::OnStart() {
    StartAsync();
}

engine::FireAndForget LoginLevel::StartAsync() {
    engine::Ref<LoginLevel> self(this);
    // The exchange returns the old flag and sets it before the wait: false on the first visit
    // opens the notice, true on later visits opens the login window.
    if (!std::exchange(State().FirstStart, true))
        co_await Window<NotificationWnd>::Open();
    else
        co_await Window<LoginWnd>::Open();
    // If the level is gone by now, the handler is not taken and stays stored for the next login
    // level.
    if (!self) co_return;
    if (NetworkManager* session = NetworkManager::Instance()) session->Connect();
    // Taken before it runs: the handler may set the next one.
    if (StartEventHandler handler = std::exchange(StartHandler(), nullptr)) handler();
    BaseLevel::OnStart();
}

}  // namespace game
