/*
 * Runs the parts of a battle that the mode classes share. OnAwake publishes the level, StartBattle
 * brings up the windows and the local hero, and EndMatch shuts the match down. The modes call
 * these protected steps from their own OnStart, OnWin and OnLose overrides, so the steps call the
 * base versions by qualified name.
 */
#include "src/modes/GameLevel.h"

#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/net/NetworkService.h"
#include "src/ui/battle/FightArrowWnd.h"
#include "src/ui/battle/FightContinuousKillerWnd.h"
#include "src/ui/battle/FightKillerWnd.h"
#include "src/ui/battle/FightMainWnd.h"
#include "src/ui/battle/FightRandomSkillWnd.h"
#include "src/ui/battle/FightReviveWnd.h"
#include "src/ui/battle/FightTipWnd.h"
#include "src/ui/framework/Window.h"
#include "src/units/Unit.h"
#include "src/units/UnitInfo.h"

namespace game {
namespace {
const auto kReg = engine::Reflect<GameLevel>("GameLevel").Base<BaseLevel>();
}  // namespace

GameLevel* GameLevel::Instance() {
    return engine::Published<GameLevel>::Get();
}

void GameLevel::OnLoadingFinished() {
    BaseLevel::OnLoadingFinished();
    // Before the level's windows are open there is no kill feed, and nothing is announced.
    FightKillerWnd* feed = Window<FightKillerWnd>::Instance();
    auto* network = GetWorld().Find<engine::NetworkService>();
    if (feed && network) feed->AddJoinPlayer(network->Client().Nickname());
}

void GameLevel::OnAwake() {
    engine::Published<GameLevel>::Set(this);
    BaseLevel::OnAwake();
}

engine::FireAndForget GameLevel::StartBattle() {
    engine::Ref<GameLevel> self(this);
    co_await Window<FightMainWnd>::Open();
    co_await Window<FightRandomSkillWnd>::Open();
    co_await Window<FightTipWnd>::Open();
    co_await Window<FightKillerWnd>::Open();
    co_await Window<FightContinuousKillerWnd>::Open();
    co_await Window<FightArrowWnd>::Open();
    // The level can be destroyed while a window is opening, so the reference is tested before any
    // member is used again.
    if (!self) co_return;
    InstantiateLocalPlayer();
    // Qualified to bypass virtual dispatch: the modes' OnStart calls StartBattle, so a virtual
    // call would open the windows and spawn the hero again without end.
    GameLevel::OnStart();
}

bool GameLevel::EndMatch(bool win) {
    if (!mUpdateLevelTime) return false;
    // Qualified for the same reason: the modes' OnWin and OnLose lead back into EndMatch.
    if (win)
        BaseLevel::OnWin();
    else
        BaseLevel::OnLose();
    // Must come before the return, because a result window opened earlier would be closed with the
    // rest.
    Window<BaseWindow>::CloseAllWindow();
    return true;
}

engine::FireAndForget GameLevel::OpenReviveFor(Unit& unit) {
    game::UnitInfo* info = unit.UnitInfo();
    // The unit is read only before the wait, so it may be destroyed while the window opens.
    if (!info || info->UnitType != EUnitType::LOCAL_PLAYER) co_return;
    co_await Window<FightReviveWnd>::Open();
}

}  // namespace game
