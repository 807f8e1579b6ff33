// The HUD's clock step and the match-wide remote calls on its view: the clock text, the closing
// beeps, the warm-up barrier and goal countdown, the crystal countdown, and on the room's master
// client the end of the match by the mode's rule.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/NetworkService.h"
#include "engine/ui/Text.h"
#include "src/core/KestrumTools.h"
#include "src/core/LevelHooks.h"
#include "src/core/SceneHelper.h"
#include "src/core/audio/AudioManager.h"
#include "src/net/NetworkManager.h"
#include "src/net/session/TeamExtensions.h"
#include "src/ui/battle/FightMainWnd.h"
#include "src/ui/battle/FightTipModeWnd.h"
#include "src/ui/battle/MatchClock.h"
#include "src/ui/battle/MatchHooks.h"
#include "src/ui/framework/Window.h"

namespace game {
namespace {

// A team that has no entry yet counts as 0, so the clock can run before anyone has scored.
std::int32_t SumOf(ETeam team) {
    for (const RankTeamData& t : SceneHelper::RankTeamDataList())
        if (t.Team == team) return t.Fraction;
    return 0;
}

void SetText(engine::GameObject* badge, const char* path, const std::string& text) {
    if (!badge) return;
    if (auto* label = KestrumTools::GetComponent<engine::Text>(*badge, path)) label->text = text;
}

void Beep(const char* clip) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayUI(clip);
}

// Whether the call on the view at hand comes from the room's master client at this moment.
bool FromMaster(const char* method) {
    auto& network = engine::World::Current().Get<engine::NetworkService>();
    const engine::NetworkMessageInfo* call = network.CurrentCall();
    const engine::net::Room* room = network.Client().CurrentRoom();
    // The sender comes from the network layer's record of the current call; the sender argument of
    // the handlers is ignored. Without a call or a room the answer is no, and the log names actor
    // 0 when there is no call.
    if (call && room && call->sender == room->masterActor) return true;
    engine::Log::Warning("FightMainWnd: {0} from actor {1} refused: only the master client ends the match",
                         method, call ? call->sender : 0);
    return false;
}

// The team of the local hero's owner. Its view is this client's own, so that is the local room
// member's team, which is also read while the hero is not made yet.
ETeam LocalTeam() {
    const engine::net::Player* local =
        engine::World::Current().Get<engine::NetworkService>().Client().LocalPlayer();
    return local ? TeamExtensions::GetTeam(*local) : ETeam::None;
}

}  // namespace

// Gathers the scene, level, mode, scores and countdown into one input, lets MatchClock::Step
// decide, and then only carries out the result. It runs on every client; the host differs through
// IsHost in the input.
void FightMainWnd::CheckTime() {
    MatchClockInput in;
    const LevelSetup& scene = SceneHelper::CurrentScene();
    // An ID of 0 stands for no current scene.
    in.HasScene = scene.ID != 0;
    in.LimitTime = scene.LimitTime;
    in.HasLevel = LevelHooks::Runs(LevelKind::Any);
    in.LevelTime = LevelHooks::LevelTime()();
    in.Mode = MatchHooks::Mode()();
    in.IsHost = NetworkManager::IsHost();
    in.RedSum = SumOf(ETeam::Red);
    in.BlueSum = SumOf(ETeam::Blue);
    if (const std::optional<CapturePointState> point = MatchHooks::CapturePoint()()) {
        in.HasCapturePoint = true;
        in.RedProgress = point->RedProgress;
        in.BlueProgress = point->BlueProgress;
    }
    in.CrystalTime = mCrystalTime;

    const MatchClockStep step = MatchClock::Step(in);
    // Returns before the countdown is stored, so a clock that is not running keeps mCrystalTime as
    // it was.
    if (!step.Runs) return;
    mCrystalTime = step.CrystalTime;
    for (int i = 0; i < step.Beeps; ++i) Beep("UI_Beep");

    if (engine::GameObject* barrier = mObstructAir.Get()) barrier->SetActive(step.WarmUp);
    // The tip window is optional, so it is tested for before Show, Hide or Instance is used on it.
    if (Window<FightTipModeWnd>::Exist()) {
        if (step.WarmUp)
            Window<FightTipModeWnd>::Show();
        else
            Window<FightTipModeWnd>::Hide();
        // Without a goal time the tip keeps the last one it was given.
        if (step.GoalLeftTime) Window<FightTipModeWnd>::Instance()->BindLeftTime(*step.GoalLeftTime);
    }

    // Each mode's clock label sits under its own badge, at differing paths. Carry and Other take
    // the default branch and get no clock text here.
    if (step.TimeText) {
        switch (in.Mode) {
            case EMatchMode::Turbulence:
                SetText(mImageTurbulence.Get(), "Time/TextTime", *step.TimeText);
                break;
            case EMatchMode::Bounty:
                SetText(mImageBounty.Get(), "TextTime", *step.TimeText);
                break;
            case EMatchMode::Crystal:
                SetText(mImageCrystal.Get(), "TextTime", *step.TimeText);
                break;
            case EMatchMode::PvE:
                SetText(mImagePvE.Get(), "Time/TextTime", *step.TimeText);
                break;
            default:
                break;
        }
    }

    engine::NetworkView* view = mNetworkView.Get();
    if (!view) return;
    // Sent to all, so the sending client also ends its match through RPCClose, by the same path as
    // the others. The team goes out as one byte, which is the range the handler accepts.
    if (step.Close)
        view->RPC("RPCClose", engine::net::RpcTarget::All, {static_cast<std::uint8_t>(*step.Close)});
    // Goes to the others only, because this client has already stored its own countdown above.
    if (step.SendCrystalTime)
        view->RPC("RPCCrystalTime", engine::net::RpcTarget::Others, {*step.SendCrystalTime});
}

void FightMainWnd::RPCClose(const engine::Variant& team, const engine::Variant&) {
    const std::int64_t* value = team.Get<std::int64_t>();
    // Checked before the narrowing cast below, which would otherwise turn 256 into team 0.
    if (!value || *value < 0 || *value > std::numeric_limits<std::uint8_t>::max()) {
        engine::Log::Warning("FightMainWnd: RPCClose refused: the team is not a byte");
        return;
    }
    if (!FromMaster("RPCClose")) return;
    const bool hasLevel = LevelHooks::Runs(LevelKind::Any);
    // Each client works out the outcome for its own team, so one message can be a win here and a
    // loss elsewhere. Nothing means that EndMatch is not called at all.
    const EMatchOutcome outcome =
        MatchClock::Outcome(hasLevel, true, static_cast<std::uint8_t>(*value), LocalTeam());
    if (outcome != EMatchOutcome::Nothing) LevelHooks::EndMatch()(outcome == EMatchOutcome::Win);
}

void FightMainWnd::RPCCrystalTime(const engine::Variant& time, const engine::Variant&) {
    const std::int64_t* value = time.Get<std::int64_t>();
    // Also guards a narrowing cast: 2147483648 would not fit and would end up as a negative time.
    if (!value || *value < std::numeric_limits<std::int32_t>::min() ||
        *value > std::numeric_limits<std::int32_t>::max()) {
        engine::Log::Warning("FightMainWnd: RPCCrystalTime refused: the time is not an int");
        return;
    }
    if (!FromMaster("RPCCrystalTime")) return;
    // Replaces the local countdown; the next CheckTime hands this value to the clock and goes on
    // from it.
    mCrystalTime = static_cast<std::int32_t>(*value);
}

}  // namespace game
