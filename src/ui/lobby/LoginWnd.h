#pragma once
#include <functional>
#include <string>

#include "engine/core/Async.h"
#include "engine/core/Ref.h"
#include "engine/ui/InputField.h"
#include "src/net/RequestSender.h"
#include "src/ui/framework/BaseWindow.h"

namespace game {

struct PlayerData;

// The login window: log in with an account and password, quick-register a generated account, or
// open the registration window, the server notice or the settings. The remembered account and its
// password are filled in when the window starts; they are written only after a login succeeded.
class LoginWnd : public BaseWindow, public RequestSender {
public:
    static constexpr const char* kEmptyTip =
        "<color=#FF0000>用户名</color>或<color=#FF0000>密码</color>不能为<color=#FF0000>空</color>";
    static constexpr int kQuickAccountDigits = 5;
    static constexpr int kLobbyLevel = 3000;

    void OnClickButtonLogin();
    void OnClickButtonRegister();
    void OnClickButtonNotification();
    void OnClickButtonOptions();
    void OnClickButtonQuickRegister();

    void Awake() override;
    void Start() override;

    // The login request of the login button and of quick registration: on success the account is
    // cached, the analytics learn the user, and then callBack runs.
    static void Login(const std::string& userName, const std::string& passWord,
                      std::function<void()> callBack);
    // The login request itself: the veil while it runs, the error box for a refusal, the account
    // into the cache on success, then loggedIn.
    static void SendLogin(const std::string& userName, const std::string& passWord,
                          std::function<void(const PlayerData&)> loggedIn);

private:
    void Init();
    engine::FireAndForget ShowQuickAccount(std::string account, std::string password);
    template <class Child>
    engine::FireAndForget OpenChild();

    engine::Ref<engine::InputField> mInputFieldUsername, mInputFieldPassword;
};

}  // namespace game
