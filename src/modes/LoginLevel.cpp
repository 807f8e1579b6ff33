#include "src/modes/LoginLevel.h"

#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "src/core/LevelHooks.h"
#include "src/net/NetworkManager.h"

namespace game {
namespace {
const auto kLogin = engine::Reflect<LoginLevel>("LoginLevel").Base<BaseLevel>();
const bool kSetStart = LevelHooks::SetLoginStart().Fill(
    [](std::function<void()> handler) { LoginLevel::StartHandler() = std::move(handler); });

struct LoginStart {
    LoginLevel::StartEventHandler Handler;
};
}  // namespace

LoginLevel* LoginLevel::Instance() {
    return engine::Published<LoginLevel>::Get();
}
LoginLevel::StartEventHandler& LoginLevel::StartHandler() {
    return engine::World::Current().Get<LoginStart>().Handler;
}
void LoginLevel::Awake() {
    BaseLevel::Awake();
    engine::Published<LoginLevel>::Set(this);
}
void LoginLevel::Start() {
    if (NetworkManager* session = NetworkManager::Instance()) session->Connect();
    // Taken before it runs: the handler may set the next one.
    if (StartEventHandler handler = std::exchange(StartHandler(), nullptr)) handler();
}

}  // namespace game
