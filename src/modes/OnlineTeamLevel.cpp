/*
 * Carries what the team modes share on top of the battle level. OnStart hands over to StartBattle,
 * AddUnit sorts each spawned unit into friend or enemy, and OnDead starts the revive countdown
 * while the match runs. The derived modes call ShowGoal and ShowResult with their own text and
 * window.
 */
#include "src/modes/OnlineTeamLevel.h"

#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/net/NetworkService.h"
#include "engine/net/NetworkView.h"
#include "src/net/session/TeamExtensions.h"
#include "src/ui/battle/FightTipModeWnd.h"
#include "src/ui/framework/Window.h"
#include "src/units/Unit.h"

namespace game {
namespace {

const auto kReg = engine::Reflect<OnlineTeamLevel>("OnlineTeamLevel").Base<GameLevel>();

// The team of the room member of that actor number; None when it is not in the room.
ETeam TeamOf(const engine::net::RealtimeClient& client, std::int32_t actor) {
    const engine::net::Room* room = client.CurrentRoom();
    const engine::net::Player* member = room ? room->GetPlayer(actor) : nullptr;
    return member ? TeamExtensions::GetTeam(*member) : ETeam::None;
}

}  // namespace

OnlineTeamLevel* OnlineTeamLevel::Instance() {
    return engine::Published<OnlineTeamLevel>::Get();
}

void OnlineTeamLevel::OnAwake() {
    engine::Published<OnlineTeamLevel>::Set(this);
    GameLevel::OnAwake();
}

void OnlineTeamLevel::OnStart() {
    StartBattle();
}

EUnitCamp OnlineTeamLevel::CampOf(ETeam owner, ETeam local) {
    // Only equality counts, so a local player without a team sees the units of every real team as
    // enemies.
    return owner == local ? EUnitCamp::FRIEND : EUnitCamp::ENEMY;
}

void OnlineTeamLevel::AddUnit(Unit& unit) {
    GameLevel::AddUnit(unit);
    // The client's own units keep the camp they already have.
    if (unit.IsMine()) return;
    auto* network = GetWorld().Find<engine::NetworkService>();
    engine::NetworkView* view = unit.NetworkView();
    // Without the service or a view the owner cannot be found, and the camp is left as it was.
    if (!network || !view) return;
    const engine::net::RealtimeClient& client = network->Client();
    // Both teams are read once, when the unit is added; a later change of team does not reach the
    // camp from here.
    unit.SetCamp(CampOf(TeamOf(client, view->ownerActorNr()), TeamOf(client, client.LocalActor())));
}

void OnlineTeamLevel::OnDead(Unit& unit) {
    GameLevel::OnDead(unit);
    // With the clock stopped the match is over, and a countdown would open over the result window.
    if (mUpdateLevelTime) OpenReviveFor(unit);
}

// The text is taken by value because the coroutine can outlive the caller's string while the
// window opens.
engine::FireAndForget OnlineTeamLevel::ShowGoal(std::string goal) {
    if (FightTipModeWnd* window = co_await Window<FightTipModeWnd>::Open()) window->BindDesc(goal);
}

}  // namespace game
