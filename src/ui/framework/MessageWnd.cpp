/*
 * Shows a message with a confirm button, a cancel button or both, and runs the matching action
 * once before closing. The SetMessage and SetMessageFormat overloads all end in SetTexts followed
 * by SetWindowStyle, so text and buttons are set together. Awake has to have found the children
 * first, because a setter called earlier meets empty Refs and changes nothing.
 */
#include "src/ui/framework/MessageWnd.h"

#include "engine/core/Reflect.h"
#include "src/core/KestrumTools.h"
#include "src/ui/framework/TextFormat.h"
#include "src/ui/framework/Window.h"

namespace game {
namespace {
const auto kReg = engine::Reflect<MessageWnd>("MessageWnd")
                      .Base<BaseWindow>()
                      .Method("OnClickButtonConfirm", &MessageWnd::OnClickButtonConfirm)
                      .Method("OnClickButtonCancle", &MessageWnd::OnClickButtonCancle);

// A button the template lacks is skipped, so the style still applies to the other one.
void ShowButton(const engine::Ref<engine::Button>& button, bool shown) {
    if (auto* b = button.Get()) b->gameObject().SetActive(shown);
}
}  // namespace

void MessageWnd::Awake() {
    mTextTitle = KestrumTools::GetComponent<engine::Text>(*this, "Root/Image/Image/TextTitle");
    mTextContent = KestrumTools::GetComponent<engine::Text>(*this, "Root/Image/TextContent");
    mButtonConfirm = KestrumTools::GetComponent<engine::Button>(*this, "Root/Image/Grid/ButtonConfirm");
    mButtonCancel = KestrumTools::GetComponent<engine::Button>(*this, "Root/Image/Grid/ButtonCancel");
}

// A null title means leave the present title alone, while an empty string would blank it.
void MessageWnd::SetTexts(const std::string* title, const std::string& content) {
    if (auto* t = mTextTitle.Get(); t && title) t->text = *title;
    if (auto* t = mTextContent.Get()) t->text = content;
}

// Forms without a style show both buttons, even if an earlier call had chosen only one.
void MessageWnd::SetMessage(const std::string& content) {
    SetTexts(nullptr, content);
    SetWindowStyle(EMessageStyle::OK_CANCEL);
}
// With two strings the title comes first; with a string and a style the string is the content.
void MessageWnd::SetMessage(const std::string& title, const std::string& content) {
    SetTexts(&title, content);
    SetWindowStyle(EMessageStyle::OK_CANCEL);
}
void MessageWnd::SetMessage(const std::string& content, EMessageStyle style) {
    SetTexts(nullptr, content);
    SetWindowStyle(style);
}
void MessageWnd::SetMessage(const std::string& title, const std::string& content, EMessageStyle style) {
    SetTexts(&title, content);
    SetWindowStyle(style);
}
void MessageWnd::SetMessageFormat(const std::string& content, const std::vector<std::string>& arguments) {
    SetMessage(FormatList(content, arguments));
}
// Arguments go into the content only; placeholders in the title are shown as written.
void MessageWnd::SetMessageFormat(const std::string& title, const std::string& content,
                                  const std::vector<std::string>& arguments) {
    SetMessage(title, FormatList(content, arguments));
}
void MessageWnd::SetMessageFormat(const std::string& content, EMessageStyle style,
                                  const std::vector<std::string>& arguments) {
    SetMessage(FormatList(content, arguments), style);
}
void MessageWnd::SetMessageFormat(const std::string& title, const std::string& content, EMessageStyle style,
                                  const std::vector<std::string>& arguments) {
    SetMessage(title, FormatList(content, arguments), style);
}

// Each case sets both buttons, so the result does not depend on the style before: going from OK to
// CANCLE hides confirm as well as showing cancel.
void MessageWnd::SetWindowStyle(EMessageStyle style) {
    switch (style) {
        case EMessageStyle::OK:
            ShowButton(mButtonConfirm, true);
            ShowButton(mButtonCancel, false);
            break;
        case EMessageStyle::CANCLE:
            ShowButton(mButtonConfirm, false);
            ShowButton(mButtonCancel, true);
            break;
        case EMessageStyle::OK_CANCEL:
            ShowButton(mButtonConfirm, true);
            ShowButton(mButtonCancel, true);
            break;
    }
}

// The action is taken out before it runs, so a second click from inside it finds nothing to run.
// ActionCancle is left alone, and the box closes with or without an action.
void MessageWnd::OnClickButtonConfirm() {
    if (auto action = std::exchange(ActionConfirm, nullptr)) action();
    Window<MessageWnd>::CloseSelf(*this);
}

// Mirrors confirm with its own action; callers that set only ActionConfirm get a plain close here.
void MessageWnd::OnClickButtonCancle() {
    if (auto action = std::exchange(ActionCancle, nullptr)) action();
    Window<MessageWnd>::CloseSelf(*this);
}

}  // namespace game
