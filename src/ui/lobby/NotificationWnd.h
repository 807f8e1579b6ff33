#pragma once
#include "engine/core/Async.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "src/ui/framework/BaseWindow.h"

namespace game {

// The server notice of the downloaded configuration. Closing it leads to the login window: a new
// one when none is open, else the hidden one that opened the notice comes back.
class NotificationWnd : public BaseWindow {
public:
    void OnClickButtonClose() override;
    void Awake() override;
    void Start() override;

private:
    void Init();
    engine::FireAndForget CloseToLogin();

    engine::Ref<engine::Text> mTextTitle, mTextContent;
};

}  // namespace game
