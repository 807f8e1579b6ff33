#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "src/ui/framework/BaseWindow.h"

namespace game {

// The modal error box on the Error layer. Every error opens a new box, so the newest replaces the
// one on screen and the replaced box's action never runs.
class ErrorWnd : public BaseWindow {
public:
    // Run once on confirm, before the box closes.
    std::function<void()> ActionConfirm;

    void Awake() override;
    void SetMessage(const std::string& content);
    void SetMessageFormat(const std::string& content, const std::vector<std::string>& arguments);
    void OnClickButtonConfirm();

private:
    engine::Ref<engine::Text> mTextTitle, mTextContent;
};

}  // namespace game
