#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/ui/framework/BaseWindow.h"
#include "src/ui/framework/EMessageStyle.h"

namespace game {

// The message box on the Message layer: a title, a content and a choice of buttons. Callers await
// Window<MessageWnd>::Open, call a setter, then set ActionConfirm.
class MessageWnd : public BaseWindow {
public:
    std::function<void()> ActionConfirm;
    std::function<void()> ActionCancle;

    void Awake() override;
    // The forms without a title leave the template's title.
    void SetMessage(const std::string& content);
    void SetMessage(const std::string& title, const std::string& content);
    void SetMessage(const std::string& content, EMessageStyle style);
    void SetMessage(const std::string& title, const std::string& content, EMessageStyle style);
    void SetMessageFormat(const std::string& content, const std::vector<std::string>& arguments);
    void SetMessageFormat(const std::string& title, const std::string& content,
                          const std::vector<std::string>& arguments);
    void SetMessageFormat(const std::string& content, EMessageStyle style,
                          const std::vector<std::string>& arguments);
    void SetMessageFormat(const std::string& title, const std::string& content, EMessageStyle style,
                          const std::vector<std::string>& arguments);
    void SetWindowStyle(EMessageStyle style);
    void OnClickButtonConfirm();
    void OnClickButtonCancle();

private:
    void SetTexts(const std::string* title, const std::string& content);

    engine::Ref<engine::Text> mTextTitle, mTextContent;
    engine::Ref<engine::Button> mButtonConfirm, mButtonCancel;
};

}  // namespace game
