/*
 * Fills UIHelper's tip slot with a coroutine that opens the window if none exists, then hands it
 * the text. The window writes the text and resets its item, which restarts the tweens.
 */
#include "src/ui/battle/FightTipWnd.h"

#include <stdexcept>

#include "engine/core/Async.h"
#include "engine/core/Reflect.h"
#include "src/core/KestrumTools.h"
#include "src/ui/framework/UIHelper.h"
#include "src/ui/framework/Window.h"

namespace game {
namespace {

const auto kReg =
    engine::Reflect<FightTipWnd>("FightTipWnd").Base<BaseWindow>().Method("Bind", &FightTipWnd::Bind);

// The text is taken by value because the coroutine can suspend on Open, and a reference could
// outlive the caller's string.
engine::Task<> ShowTip(std::string text) {
    if (!Window<FightTipWnd>::Exist()) co_await Window<FightTipWnd>::Open();
    // Fetched after the await, so a failed opening shows up here as null.
    FightTipWnd* window = Window<FightTipWnd>::Instance();
    if (!window) throw std::runtime_error("the window could not be opened");
    window->Bind(text);
}

const bool kFightTip = UIHelper::FightTip().Fill(ShowTip);

}  // namespace

void FightTipWnd::Awake() {
    mTextDesc = KestrumTools::GetComponent<engine::Text>(*this, "Root/ItemControl/TextDesc");
    if (engine::Transform* item = transform().Find("Root/ItemControl")) mItemControl = &item->gameObject();
}

void FightTipWnd::Bind(const std::string& desc) {
    if (engine::Text* text = mTextDesc.Get()) text->text = desc;
    if (engine::GameObject* item = mItemControl.Get()) KestrumTools::DOReset(*item);
}

}  // namespace game
