/*
 * Runs the revive wait as one tween. Awake settles its length from the level and the hero's pets,
 * Start writes the cause of death and runs a value from 1 down to 0 over that time, and completion
 * closes the window and revives the hero. The tween carries a fixed id, by which OnWindowClose can
 * stop it.
 */
#include "src/ui/battle/FightReviveWnd.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/net/NetworkService.h"
#include "engine/net/NetworkView.h"
#include "engine/tween/Tweens.h"
#include "src/core/KestrumTools.h"
#include "src/core/SceneHelper.h"
#include "src/records/rows/UnitBase.h"
#include "src/ui/battle/HudText.h"
#include "src/ui/battle/MatchHooks.h"
#include "src/ui/framework/Window.h"
#include "src/units/Unit.h"
#include "src/units/UnitManager.h"

namespace game {
namespace {
const auto kFightReviveWnd = engine::Reflect<FightReviveWnd>("FightReviveWnd").Base<BaseWindow>();

// The player whose client owns the unit's networked object; empty when it is not in the room.
std::string OwnerName(const Unit& unit) {
    engine::NetworkView* view = unit.NetworkView();
    auto* service = engine::World::Current().Find<engine::NetworkService>();
    const auto* room = service ? service->Client().CurrentRoom() : nullptr;
    if (!view || !room) return {};
    // The view stores only the owner's actor number; the room turns it into a nickname.
    const auto* member = room->GetPlayer(view->ownerActorNr());
    return member ? member->nickname : std::string();
}

// In modes outside these four, Start leaves the template's line in place.
bool OnlineMode() {
    switch (MatchHooks::Mode()()) {
        case EMatchMode::Turbulence:
        case EMatchMode::Bounty:
        case EMatchMode::Crystal:
        case EMatchMode::Carry:
            return true;
        default:
            return false;
    }
}
}  // namespace

std::string FightReviveWnd::KilledBy(const std::string& killer) {
    return engine::Log::Format("你被<color=#FF0000FF>{0}</color>击杀了", killer);
}

std::string FightReviveWnd::Cause(const Unit& local) {
    // The attacker is tested first, so a hero with both an attacker and the bombing flag gets the
    // killer's line.
    if (const auto& attacker = local.AttackerUnit()) return KilledBy(OwnerName(*attacker));
    if (local.IsBombing) return "你被<color=#FF0000FF>轰炸区</color>炸死了";
    return {};
}

void FightReviveWnd::Awake() {
    mTextDesc = KestrumTools::GetComponent<engine::Text>(*this, "Root/TextDesc");
    mTextTime = KestrumTools::GetComponent<engine::Text>(*this, "Root/TextTime");
    mImageFill = KestrumTools::GetComponent<engine::Image>(*this, "Root/ImageFill");
    mReviveTime = static_cast<float>(SceneHelper::CurrentScene().RevivalTime);
    const auto& local = UnitManager::Instance().LocalPlayer();
    // A level wait of 10 seconds becomes 8 with this pet.
    if (local && local->ContainsPet(EPetType::Deer)) mReviveTime *= kDeerRevive;
}

void FightReviveWnd::Start() {
    const auto& local = UnitManager::Instance().LocalPlayer();
    if (OnlineMode() && local)
        if (std::string cause = Cause(*local); !cause.empty())
            if (engine::Text* desc = mTextDesc.Get()) desc->text = cause;
    // Written once up front, so the template's own text does not show until the tween's first
    // step.
    if (engine::Text* time = mTextTime.Get()) time->text = HudText::Number(mReviveTime);
    // Linear, so that the text counts whole seconds left.
    engine::Ref<engine::Text> text = mTextTime;
    engine::Ref<engine::Image> fill = mImageFill;
    engine::Ref<FightReviveWnd> self(this);
    const float total = mReviveTime;
    engine::Tweens::Float(1, 0, total,
                          [text, fill, total](float value) {
                              // Rounds up, so a started second counts in full: with a total of 10,
                              // a value of 0.55 gives 5.5 and shows 6, and 0 appears only at the
                              // very end.
                              if (engine::Text* t = text.Get())
                                  t->text = std::to_string(static_cast<int>(std::ceil(total * value)));
                              if (engine::Image* f = fill.Get()) f->fillAmount(value);
                          })
        ->SetId(kTweenId)
        .SetEase(engine::Ease::Linear)
        .OnComplete([self] {
            if (FightReviveWnd* wnd = self.Get()) Window<FightReviveWnd>::CloseSelf(*wnd);
            // Looked up anew rather than kept from Start, and not tied to the window still
            // existing.
            if (const auto& hero = UnitManager::Instance().LocalPlayer()) hero->OnRevive();
        });
}

void FightReviveWnd::OnWindowClose() {
    BaseWindow::OnWindowClose();
    // A tween left running would reach its completion step and revive the hero even though the
    // window is closed.
    engine::Tweens::Kill(kTweenId);
}

}  // namespace game
