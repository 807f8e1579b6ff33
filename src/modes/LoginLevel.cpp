#include "src/modes/LoginLevel.h"

#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "src/scene/GlobalScript.h"
#include "src/net/NetworkManager.h"

namespace game {
namespace {
const auto kLogin = engine::Reflect<LoginLevel>("LoginLevel").Base<BaseLevel>();
const auto kMain = engine::Reflect<MainLevel>("MainLevel").Base<BaseLevel>();
const auto kGame = engine::Reflect<GameLevel>("GameLevel").Base<BaseLevel>();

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

MainLevel* MainLevel::Instance() {
    return engine::Published<MainLevel>::Get();
}
void MainLevel::Awake() {
    BaseLevel::Awake();
    engine::Published<MainLevel>::Set(this);
}
void MainLevel::Start() {
    GlobalScript::ShowLoadingEnd();
}

GameLevel* GameLevel::Instance() {
    return engine::Published<GameLevel>::Get();
}
void GameLevel::Awake() {
    BaseLevel::Awake();
    engine::Published<GameLevel>::Set(this);
}

}  // namespace game
