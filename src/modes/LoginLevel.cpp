#include "src/modes/LoginLevel.h"

#include <utility>

#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "src/modes/MenuWindows.h"
#include "src/net/NetworkManager.h"

namespace game {
namespace {

const auto kReg = engine::Reflect<LoginLevel>("LoginLevel").Base<BaseLevel>();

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
    const MenuWindows& windows = MenuWindows::Registry();
    const bool first = !std::exchange(State().FirstStart, true);
    const MenuWindows::Opener& open = first ? windows.Notification : windows.Login;
    if (open) co_await open();
    if (!self) co_return;
    if (NetworkManager* session = NetworkManager::Instance()) session->Connect();
    // Taken before it runs: the handler may set the next one.
    if (StartEventHandler handler = std::exchange(StartHandler(), nullptr)) handler();
    BaseLevel::OnStart();
}

}  // namespace game
