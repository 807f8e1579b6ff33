/*
 * Keeps the state of a capture point and moves it between the scene, the rules and the network.
 * The rules themselves are in CapturePointStep: the timer methods pass it a snapshot from State
 * and write the answer back through Store. The host advances the state, and RepeatingSecond also
 * sends it out; RPCProgress checks what arrives before storing it. The five public fields are the
 * only copy held here, and the battle interface reads them through the published instance.
 */
#include "src/modes/KingOfTheHill.h"

#include <limits>
#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/net/NetworkService.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "src/core/LayerMaskHelper.h"
#include "src/modes/CapturePointStep.h"
#include "src/net/NetworkManager.h"
#include "src/net/session/TeamExtensions.h"
#include "src/ui/battle/MatchHooks.h"
#include "src/units/Unit.h"
#include "src/units/UnitInfo.h"

namespace game {
namespace {

// The timers and the remote call name these methods by string, so a renamed method must change
// here and in the InvokeRepeating or RPC call that uses it.
const auto kReg = engine::Reflect<KingOfTheHill>("KingOfTheHill")
                      .Base<engine::Behaviour>()
                      .Method("RepeatingUpdate", &KingOfTheHill::RepeatingUpdate)
                      .Method("RepeatingSecond", &KingOfTheHill::RepeatingSecond)
                      .Method("RPCProgress", &KingOfTheHill::RPCProgress);

// Lets the battle interface read the point without including this class; it gets nullopt in a
// level that has no point.
const bool kCapturePoint = MatchHooks::CapturePoint().Fill([]() -> std::optional<CapturePointState> {
    if (KingOfTheHill* point = KingOfTheHill::Instance()) return point->State();
    return std::nullopt;
});

// Reads an integer argument, which the variant holds in 64 bits. A value of another type or
// outside the 32-bit range gives nullopt, so 2147483648 is refused instead of wrapping to a
// negative number.
std::optional<std::int32_t> Int32(const engine::Variant& v) {
    const std::int64_t* i = v.Get<std::int64_t>();
    if (!i || *i < std::numeric_limits<std::int32_t>::min() || *i > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(*i);
}

// Asked again on each timer call, not once at the start, so a client that becomes host during the
// match takes over at its next call.
bool Acts() {
    return NetworkManager::IsHost() && NetworkManager::IsInGame();
}

// The team of the room member owning the unit's view.
ETeam OwnerTeam(const Unit& unit) {
    const engine::NetworkView* view = unit.NetworkView();
    const engine::net::Room* room =
        engine::World::Current().Get<engine::NetworkService>().Client().CurrentRoom();
    // A missing view, no current room or an actor number the room does not know all end as team
    // None.
    const engine::net::Player* owner = view && room ? room->GetPlayer(view->ownerActorNr()) : nullptr;
    return owner ? TeamExtensions::GetTeam(*owner) : ETeam::None;
}

}  // namespace

KingOfTheHill* KingOfTheHill::Instance() {
    return engine::Published<KingOfTheHill>::Get();
}

CapturePointState KingOfTheHill::State() const {
    // Filled by position: the order must follow the fields of CapturePointState, and swapping a
    // red value with its blue one would still compile.
    return {OccupationTeamType, RedProgress, BlueProgress, RedSlider, BlueSlider};
}

void KingOfTheHill::Store(const CapturePointState& state) {
    OccupationTeamType = state.OccupationTeamType;
    RedProgress = state.RedProgress;
    BlueProgress = state.BlueProgress;
    RedSlider = state.RedSlider;
    BlueSlider = state.BlueSlider;
}

void KingOfTheHill::Awake() {
    engine::Published<KingOfTheHill>::Set(this);
    mNetworkView = gameObject().GetComponent<engine::NetworkView>();
}

void KingOfTheHill::Start() {
    // Both timers have the same first delay and differ only in their period.
    InvokeRepeating("RepeatingUpdate", 1, CapturePointStep::kTickSeconds);
    InvokeRepeating("RepeatingSecond", 1, CapturePointStep::kSecondSeconds);
}

void KingOfTheHill::RepeatingUpdate() {
    if (!Acts()) return;
    std::vector<CaptureCandidate> near;
    const engine::LayerMask units(static_cast<std::uint32_t>(LayerMaskHelper::UnitLayerMask()));
    for (engine::Collider* collider :
         engine::Physics::OverlapSphere(transform().position(), CapturePointStep::kRadius, units)) {
        const UnitInfo* info = collider->gameObject().GetComponent<UnitInfo>();
        // Colliders on the unit layers that carry no unit information, or whose information has no
        // unit attached, are left out.
        if (!info || !info->Unit) continue;
        const bool player =
            info->UnitType == EUnitType::LOCAL_PLAYER || info->UnitType == EUnitType::OTHER_PLAYER;
        // Dead units and units that are not players are listed too, with flags saying so; Presence
        // decides what they count for. The owner's team is looked up only for players.
        near.push_back({info->Unit->Dead(), player, player ? OwnerTeam(*info->Unit) : ETeam::None});
    }
    // The new state stays on the host until RepeatingSecond next sends it.
    Store(CapturePointStep::Tick(State(), CapturePointStep::Presence(near)));
}

void KingOfTheHill::RepeatingSecond() {
    if (!Acts()) return;
    // Scored before sending, so the message already holds this second's result.
    Store(CapturePointStep::Second(State()));
    engine::NetworkView* view = mNetworkView.Get();
    // Without a view the host's state still advances, but nobody is told.
    if (!view) return;
    // The values must stay in the parameter order of RPCProgress, which tells them apart by
    // position alone.
    view->RPC(
        "RPCProgress", engine::net::RpcTarget::AllViaServer,
        {static_cast<std::uint8_t>(OccupationTeamType), RedProgress, BlueProgress, RedSlider, BlueSlider});
}

void KingOfTheHill::RPCProgress(const engine::Variant& occupationTeamType, const engine::Variant& redProgress,
                                const engine::Variant& blueProgress, const engine::Variant& redSlider,
                                const engine::Variant& blueSlider) {
    const auto holder = Int32(occupationTeamType);
    const auto red = Int32(redProgress), blue = Int32(blueProgress);
    const auto redBar = Int32(redSlider), blueBar = Int32(blueSlider);
    // The holder must fit a byte before the cast below: 256 would become 0 and -1 would become
    // 255, each a different holder from the one sent.
    if (!holder || !red || !blue || !redBar || !blueBar || *holder < 0 ||
        *holder > std::numeric_limits<std::uint8_t>::max()) {
        engine::Log::Warning("KingOfTheHill: RPCProgress refused: an argument has the wrong type");
        return;
    }
    const auto state =
        CapturePointStep::FromProgress(static_cast<std::uint8_t>(*holder), *red, *blue, *redBar, *blueBar);
    if (!state) {
        engine::Log::Warning("KingOfTheHill: RPCProgress refused: {0} holds no team", *holder);
        return;
    }
    // The point is the room's: only its controller, the master client, decides it.
    const engine::NetworkMessageInfo* call = GetWorld().Get<engine::NetworkService>().CurrentCall();
    if (call && call->view && call->sender != call->view->controllerActorNr()) {
        engine::Log::Warning(
            "KingOfTheHill: RPCProgress from actor {0} refused: only the master client sends it",
            call->sender);
        return;
    }
    // Reached only when every check has passed, so a refused message leaves the previous state
    // whole and never half written.
    Store(*state);
}

}  // namespace game
