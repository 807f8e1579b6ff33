/*
 * Runs the free-for-all mode on top of the battle level. It starts through StartBattle as the team
 * modes do, but needs no team lookup: ownership alone decides the camp. Win and loss meet in
 * ShowResult, which goes on only if EndMatch really ended the match.
 */
#include "src/modes/OnlineTurbulenceLevel.h"

#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "src/ui/battle/FightTurbulenceWnd.h"
#include "src/ui/framework/Window.h"
#include "src/units/Unit.h"

namespace game {
namespace {
const auto kReg = engine::Reflect<OnlineTurbulenceLevel>("OnlineTurbulenceLevel").Base<GameLevel>();
}  // namespace

OnlineTurbulenceLevel* OnlineTurbulenceLevel::Instance() {
    return engine::Published<OnlineTurbulenceLevel>::Get();
}

void OnlineTurbulenceLevel::OnAwake() {
    engine::Published<OnlineTurbulenceLevel>::Set(this);
    GameLevel::OnAwake();
}

void OnlineTurbulenceLevel::OnStart() {
    StartBattle();
}

void OnlineTurbulenceLevel::OnWin() {
    ShowResult(true);
}

void OnlineTurbulenceLevel::OnLose() {
    ShowResult(false);
}

// The window shows the same whichever way the match ended here.
engine::FireAndForget OnlineTurbulenceLevel::ShowResult(bool win) {
    // The outcome matters only to the base step inside EndMatch; nothing is bound to the window
    // afterwards.
    if (!EndMatch(win)) co_return;
    co_await Window<FightTurbulenceWnd>::Open();
}

void OnlineTurbulenceLevel::AddUnit(Unit& unit) {
    GameLevel::AddUnit(unit);
    // Remote heroes, their pets, anything another client owns.
    if (!unit.IsMine()) unit.SetCamp(EUnitCamp::ENEMY);
}

void OnlineTurbulenceLevel::OnDead(Unit& unit) {
    GameLevel::OnDead(unit);
    // Read after the base step, so if the clock has stopped by then no countdown opens.
    if (mUpdateLevelTime) OpenReviveFor(unit);
}

}  // namespace game
