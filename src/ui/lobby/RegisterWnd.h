#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/InputField.h"
#include "src/net/RequestSender.h"
#include "src/ui/framework/BaseWindow.h"

namespace game {

// Registers an account of the player's choosing, logs in with it and goes on to the tutorial room.
class RegisterWnd : public BaseWindow, public RequestSender {
public:
    static constexpr const char* kMismatchTip = "密码不<color=#FF0000>一致</color>";

    void OnClickButtonRegister();
    void OnClickButtonClose() override;
    void Awake() override;

private:
    void Login();

    engine::Ref<engine::InputField> mInputFieldUsername, mInputFieldPassword, mInputFieldConfirmPassword;
};

}  // namespace game
