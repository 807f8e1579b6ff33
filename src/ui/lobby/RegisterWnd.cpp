/*
 * Checks the three input fields, sends the registration request and, when it succeeds, logs in
 * with the same fields. A successful login stores the credentials and moves the session on to the
 * guide. The replies arrive later, so the register callback holds the window by a Ref and the
 * login callback doesn't need it at all.
 */
#include "src/ui/lobby/RegisterWnd.h"

#include "engine/core/Reflect.h"
#include "src/core/KestrumTools.h"
#include "src/net/NetworkManager.h"
#include "src/records/AccountRequests.h"
#include "src/records/PlayerData.h"
#include "src/scene/GlobalScript.h"
#include "src/ui/framework/UIHelper.h"
#include "src/ui/framework/Window.h"
#include "src/ui/lobby/LoginWnd.h"
#include "src/ui/lobby/RememberedLogin.h"

namespace game {
namespace {

const auto kReg = engine::Reflect<RegisterWnd>("RegisterWnd")
                      .Base<BaseWindow>()
                      .Method("OnClickButtonRegister", &RegisterWnd::OnClickButtonRegister);

// A missing field reads as empty, so it ends in the same tip as a field left blank.
std::string Text(const engine::Ref<engine::InputField>& field) {
    engine::InputField* f = field.Get();
    return f ? f->text() : std::string();
}

}  // namespace

void RegisterWnd::Awake() {
    mInputFieldUsername = KestrumTools::GetComponent<engine::InputField>(*this, "Root/InputFieldUsername");
    mInputFieldPassword = KestrumTools::GetComponent<engine::InputField>(*this, "Root/InputFieldPassword");
    mInputFieldConfirmPassword =
        KestrumTools::GetComponent<engine::InputField>(*this, "Root/InputFieldConfirmPassword");
}

void RegisterWnd::OnClickButtonRegister() {
    const std::string account = Text(mInputFieldUsername);
    const std::string password = Text(mInputFieldPassword);
    const std::string confirm = Text(mInputFieldConfirmPassword);
    if (account.empty() || password.empty() || confirm.empty()) {
        UIHelper::SetTip(LoginWnd::kEmptyTip);
        return;
    }
    if (password != confirm) {
        UIHelper::SetTip(kMismatchTip);
        return;
    }
    NetworkManager* session = NetworkManager::Instance();
    // Tested before the loading display starts, because only the reply callback ends it.
    if (!session) return;
    GlobalScript::ShowLoadingStart();
    engine::Ref<RegisterWnd> self(this);
    Request(EOpCode::RequestRegisterCmd, RequestRegisterCmd(account, password, session->Version),
            [self](const std::string& error, const Response&) {
                // Ends the loading display before anything else, on success and on error, even if
                // the window has gone meanwhile.
                GlobalScript::ShowLoadingEnd();
                if (!error.empty()) {
                    UIHelper::SetError(error);
                    return;
                }
                if (RegisterWnd* window = self.Get()) window->Login();
            });
}

void RegisterWnd::Login() {
    const std::string account = Text(mInputFieldUsername);
    const std::string password = Text(mInputFieldPassword);
    // Captures copies of both strings, so storing them doesn't depend on this window still being
    // open. The session is fetched anew because it may have changed by then.
    LoginWnd::SendLogin(account, password, [account, password](const PlayerData&) {
        RememberedLogin::Remember(account, password);
        if (NetworkManager* session = NetworkManager::Instance()) session->JointGuide();
    });
}

void RegisterWnd::OnClickButtonClose() {
    BaseWindow::OnClickButtonClose();
    Window<RegisterWnd>::Close();
}

}  // namespace game
