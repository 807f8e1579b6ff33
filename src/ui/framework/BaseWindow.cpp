/*
 * Gives windows their shared life: a tween id, an optional bar with title, gold and gem, and
 * closing. OnWindowOpen makes the bar, keeps Refs to its texts and binds its buttons, then has
 * OnWindowResources fill the texts; OnWindowReset fills them again later. A window whose
 * ResourcesWnd() is false skips the bar altogether.
 */
#include "src/ui/framework/BaseWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "src/core/KestrumTools.h"
#include "src/ui/framework/UIHelper.h"
#include "src/ui/framework/WindowLayers.h"

namespace game {
namespace {

const auto kReg = engine::Reflect<BaseWindow>("BaseWindow")
                      .Base<engine::Behaviour>()
                      .Method("OnClickButtonClose", &BaseWindow::OnClickButtonClose)
                      .Method("OnClickButtonGold", &BaseWindow::OnClickButtonGold)
                      .Method("OnClickButtonGem", &BaseWindow::OnClickButtonGem);

// The bar's buttons call the window's own overrides, and only while the window is there.
void Bind(engine::GameObject& bar, const char* path, BaseWindow& window, void (BaseWindow::*handler)()) {
    auto* button = KestrumTools::GetComponent<engine::Button>(bar, path);
    if (!button) return;
    engine::Ref<BaseWindow> ref(window);
    // A pointer to a virtual member still dispatches virtually, so &BaseWindow::OnClickButtonClose
    // reaches the derived window's version.
    button->onClick.AddListener([ref, handler] {
        if (BaseWindow* w = ref.Get()) (w->*handler)();
    });
}

}  // namespace

// Built on first use and then cached, so it also works before OnWindowOpen has run; instance id
// 1234 gives "1234".
const std::string& BaseWindow::TweenID() {
    if (mTweenID.empty()) mTweenID = std::to_string(gameObject().GetInstanceID());
    return mTweenID;
}

engine::Task<> BaseWindow::OnWindowOpen() {
    TweenID();
    if (!ResourcesWnd()) co_return;
    engine::Ref<BaseWindow> self(this);
    engine::Transform* bar =
        co_await KestrumTools::AddChild(WindowTemplateName("ResourcesWnd"), gameObject());
    // The window may be destroyed while the bar is being made, so self is checked before any
    // member is touched.
    if (!bar || !self) co_return;
    engine::GameObject& go = bar->gameObject();
    mResourcesWnd = &go;
    mTextName = KestrumTools::GetComponent<engine::Text>(go, "Root/TextName");
    mTextGold = KestrumTools::GetComponent<engine::Text>(go, "Root/GridResources/ButtonGold/TextGold");
    mTextGem = KestrumTools::GetComponent<engine::Text>(go, "Root/GridResources/ButtonGem/TextGem");
    Bind(go, "Root/ButtonClose", *this, &BaseWindow::OnClickButtonClose);
    Bind(go, "Root/GridResources/ButtonGold", *this, &BaseWindow::OnClickButtonGold);
    Bind(go, "Root/GridResources/ButtonGem", *this, &BaseWindow::OnClickButtonGem);
    // An earlier fill would have found the text Refs empty, so the texts are written once the bar
    // is bound.
    OnWindowResources();
}

void BaseWindow::OnWindowClose() {
    // The object lives on until the end of the frame, so its tweens are stopped first and cannot
    // act on a closing window.
    engine::Tweens::Kill(TweenID());
    GetWorld().Destroy(&gameObject());
}

void BaseWindow::OnWindowReset() {
    gameObject().SetActive(true);
    OnWindowResources();
}

void BaseWindow::OnWindowResources() {
    if (!ResourcesWnd()) return;
    // The first call fetches the hook and the second runs it. With no account both amounts show 0.
    const UserAttrib* attrib = Account()();
    if (auto* t = mTextName.Get()) t->text = Name();
    if (auto* t = mTextGold.Get()) t->text = std::to_string(attrib ? attrib->Gold : 0);
    if (auto* t = mTextGem.Get()) t->text = std::to_string(attrib ? attrib->Gem : 0);
}

// Gold and gem give the same tip, that recharging is not open yet; a window with a real shop
// overrides them.
void BaseWindow::OnClickButtonGold() {
    UIHelper::SetTip("<color=#FF0000FF>充值系统</color>暂未开放");
}
void BaseWindow::OnClickButtonGem() {
    UIHelper::SetTip("<color=#FF0000FF>充值系统</color>暂未开放");
}

}  // namespace game
