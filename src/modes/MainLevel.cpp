#include "src/modes/MainLevel.h"

#include <utility>

#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "src/core/GlobalScript.h"
#include "src/modes/MenuWindows.h"
#include "src/net/PlayerDataManager.h"
#include "src/net/records/UserAttrib.h"

namespace game {
namespace {

const auto kReg = engine::Reflect<MainLevel>("MainLevel").Base<BaseLevel>();

struct MainStart {
    MainLevel::StartEventHandler Handler;
};

bool Nameless() {
    std::shared_ptr<UserAttrib> attrib = PlayerDataManager::Instance().UserAttrib();
    return !attrib || attrib->Name.empty();
}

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
    const MenuWindows& windows = MenuWindows::Registry();
    GlobalScript::ShowLoadingStart();
    if (StartEventHandler handler = std::exchange(StartHandler(), nullptr))
        handler();
    else if (windows.MainMenu)
        co_await windows.MainMenu();
    if (!self) co_return;
    if (Nameless() && windows.PlayerCard) co_await windows.PlayerCard();
    if (!self) co_return;
    GlobalScript::ShowLoadingEnd();
    BaseLevel::OnStart();
}

}  // namespace game
