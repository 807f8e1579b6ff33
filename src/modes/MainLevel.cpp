/*
 * Starts the lobby scene behind the loading screen. StartAsync runs a stored handler or opens the
 * main menu, shows the player card to an account without a name, then ends the loading screen and
 * does the base start. The handler is kept in the World, so another scene can leave it before this
 * level exists.
 */
#include "src/modes/MainLevel.h"

#include <utility>

#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "src/core/LevelHooks.h"
#include "src/net/PlayerDataManager.h"
#include "src/scene/GlobalScript.h"
#include "src/ui/framework/Window.h"
#include "src/ui/lobby/InGameMainWnd.h"
#include "src/ui/lobby/UserInfoWnd.h"

namespace game {
namespace {

const auto kReg = engine::Reflect<MainLevel>("MainLevel").Base<BaseLevel>();
const bool kSetStart = LevelHooks::SetMainStart().Fill(
    [](std::function<void()> handler) { MainLevel::StartHandler() = std::move(handler); });

struct MainStart {
    MainLevel::StartEventHandler Handler;
};

}  // namespace

MainLevel* MainLevel::Instance() {
    return engine::Published<MainLevel>::Get();
}
MainLevel::StartEventHandler& MainLevel::StartHandler() {
    return engine::World::Current().Get<MainStart>().Handler;
}

void MainLevel::OnAwake() {
    engine::Published<MainLevel>::Set(this);
    BaseLevel::OnAwake();
}

void MainLevel::OnStart() {
    StartAsync();
}

engine::FireAndForget MainLevel::StartAsync() {
    engine::Ref<MainLevel> self(this);
    GlobalScript::ShowLoadingStart();
    // Emptied before it is called, so a new handler stored by the running one survives for the
    // next start.
    if (StartEventHandler handler = std::exchange(StartHandler(), nullptr))
        handler();
    else
        co_await Window<InGameMainWnd>::Open();
    if (!self) co_return;
    // A new player names itself first, on its card over the main menu.
    const std::shared_ptr<PlayerData> data = PlayerDataManager::Instance().Data();
    // No player data at all skips the card; data without attributes or with an empty name opens
    // it.
    if (data && (!data->Attrib || data->Attrib->Name.empty())) {
        UserInfoWnd* card = co_await Window<UserInfoWnd>::Open();
        // Tested again because the level can also disappear during this second wait.
        if (!self) co_return;
        // The local shared pointer keeps the data alive across the wait.
        if (card) card->Bind(data);
    }
    GlobalScript::ShowLoadingEnd();
    BaseLevel::OnStart();
}

}  // namespace game
