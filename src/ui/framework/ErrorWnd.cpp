/*
 * Shows an error text under a fixed title and runs an optional action on confirm. Awake finds the
 * two texts, the caller sets the message and ActionConfirm, and the confirm handler runs the
 * action and then closes this box.
 */
#include "src/ui/framework/ErrorWnd.h"

#include "engine/core/Reflect.h"
#include "src/core/KestrumTools.h"
#include "src/ui/framework/TextFormat.h"
#include "src/ui/framework/Window.h"

namespace game {
namespace {
const auto kReg = engine::Reflect<ErrorWnd>("ErrorWnd")
                      .Base<BaseWindow>()
                      .Method("OnClickButtonConfirm", &ErrorWnd::OnClickButtonConfirm);
}  // namespace

void ErrorWnd::Awake() {
    mTextTitle = KestrumTools::GetComponent<engine::Text>(*this, "Root/Image/Image/TextTitle");
    mTextContent = KestrumTools::GetComponent<engine::Text>(*this, "Root/Image/TextContent");
}

void ErrorWnd::SetMessage(const std::string& content) {
    if (auto* t = mTextTitle.Get()) t->text = "错误";
    if (auto* t = mTextContent.Get()) t->text = content;
}

void ErrorWnd::SetMessageFormat(const std::string& content, const std::vector<std::string>& arguments) {
    // Arguments are filled in first, so both forms share SetMessage and its fixed title.
    SetMessage(FormatList(content, arguments));
}

void ErrorWnd::OnClickButtonConfirm() {
    // Cleared before it runs, so the action runs at most once even if it clicks again.
    if (auto action = std::exchange(ActionConfirm, nullptr)) action();
    // Closing does not depend on an action being set; an empty one is just skipped.
    Window<ErrorWnd>::CloseSelf(*this);
}

}  // namespace game
