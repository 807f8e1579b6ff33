/*
 * Logs the player in with a typed account or registers a generated one, and then leads on into the
 * game. Both ways end in SendLogin, which shows the loading veil, stores the returned player data
 * and calls the continuation only if both the request and the storing succeeded. What follows
 * differs: the login button goes to the lobby or back to a room, quick registration to the
 * tutorial room. The login functions are static and do not touch the window, so a reply is still
 * handled after it has closed.
 */
#include "src/ui/lobby/LoginWnd.h"

#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/platform/Analytics.h"
#include "src/core/MathUtility.h"
#include "src/net/NetworkManager.h"
#include "src/net/PlayerDataManager.h"
#include "src/records/AccountRequests.h"
#include "src/records/PlayerData.h"
#include "src/scene/GlobalScript.h"
#include "src/scene/LoadingHelper.h"
#include "src/ui/framework/MessageWnd.h"
#include "src/ui/framework/OptionsWnd.h"
#include "src/ui/framework/UIHelper.h"
#include "src/ui/framework/Window.h"
#include "src/ui/lobby/ChildWindow.h"
#include "src/ui/lobby/NotificationWnd.h"
#include "src/ui/lobby/RegisterWnd.h"
#include "src/ui/lobby/RememberedLogin.h"

namespace game {
namespace {

const auto kReg = engine::Reflect<LoginWnd>("LoginWnd")
                      .Base<BaseWindow>()
                      .Method("OnClickButtonLogin", &LoginWnd::OnClickButtonLogin)
                      .Method("OnClickButtonRegister", &LoginWnd::OnClickButtonRegister)
                      .Method("OnClickButtonNotification", &LoginWnd::OnClickButtonNotification)
                      .Method("OnClickButtonOptions", &LoginWnd::OnClickButtonOptions)
                      .Method("OnClickButtonQuickRegister", &LoginWnd::OnClickButtonQuickRegister);

constexpr const char* kRegisteredTitle = "注册成功";
// {0} takes the account and {1} the password, in the order in which ShowQuickAccount passes them.
constexpr const char* kRegisteredFormat =
    "帐号: <color=#FF0000>{0}</color>\n\n密码: <color=#FF0000>{1}</color>";

// Empty when there is no session, so the registration request can still be built.
std::string Version() {
    NetworkManager* session = NetworkManager::Instance();
    return session ? session->Version : std::string();
}

// A missing field reads as empty, which the login button treats like a field left blank.
std::string Text(const engine::Ref<engine::InputField>& field) {
    engine::InputField* f = field.Get();
    return f ? f->text() : std::string();
}

// After the tutorial room's creation; the quick and the full registration both end here.
void EnterGuide() {
    if (NetworkManager* session = NetworkManager::Instance()) session->JointGuide();
}

}  // namespace

void LoginWnd::Awake() {
    mInputFieldUsername = KestrumTools::GetComponent<engine::InputField>(*this, "Root/InputFieldUsername");
    mInputFieldPassword = KestrumTools::GetComponent<engine::InputField>(*this, "Root/InputFieldPassword");
}

void LoginWnd::Start() {
    Init();
}

void LoginWnd::Init() {
    if (engine::InputField* f = mInputFieldUsername.Get()) f->text(RememberedLogin::Username());
    if (engine::InputField* f = mInputFieldPassword.Get()) f->text(RememberedLogin::Password());
}

void LoginWnd::SendLogin(const std::string& userName, const std::string& passWord,
                         std::function<void(const PlayerData&)> loggedIn) {
    NetworkManager* session = NetworkManager::Instance();
    // Checked before the veil is raised, as no reply would come to lower it again.
    if (!session) {
        engine::Log::Error("LoginWnd: 没有会话组件");
        return;
    }
    GlobalScript::ShowLoadingStart();
    RequestLoginCmd request(userName, passWord, session->Version, session->UserID());
    session->Request(EOpCode::RequestLoginCmd, request,
                     [loggedIn = std::move(loggedIn)](const std::string& error, const Response& response) {
                         // Lowered before the outcome is examined, so a refusal, unusable data and
                         // success all end with the veil gone.
                         GlobalScript::ShowLoadingEnd();
                         if (!error.empty()) {
                             UIHelper::SetError(error);
                             return;
                         }
                         std::shared_ptr<PlayerData> data = response.Parse<PlayerData>();
                         // A reply without an error is not yet a login: the data must also parse
                         // and be accepted by the player data manager. Otherwise the player sees
                         // an error and loggedIn does not run.
                         if (!data || !PlayerDataManager::Instance().OnPlayerData(data)) {
                             UIHelper::SetError(NetworkManager::kNoPlayerDataError);
                             return;
                         }
                         if (loggedIn) loggedIn(*data);
                     });
}

// Adds the analytics user to SendLogin. It is set before callBack, so whatever callBack starts
// already runs under the right user.
void LoginWnd::Login(const std::string& userName, const std::string& passWord,
                     std::function<void()> callBack) {
    SendLogin(userName, passWord, [callBack = std::move(callBack)](const PlayerData& data) {
        engine::World::Current().Get<engine::Analytics>().SetUser(std::to_string(data.UserID));
        if (callBack) callBack();
    });
}

void LoginWnd::OnClickButtonLogin() {
    const std::string account = Text(mInputFieldUsername);
    const std::string password = Text(mInputFieldPassword);
    if (account.empty() || password.empty()) {
        UIHelper::SetTip(kEmptyTip);
        return;
    }
    Login(account, password, [account, password] {
        // Compared before Remember overwrites the stored name; afterwards the two would match for
        // any account. With "anna" stored and "ben" typed the result is false, and the lobby level
        // is loaded.
        const bool remembered = account == RememberedLogin::Username();
        // Written only now that the server took them; for the remembered account this keeps the
        // stored password the one that last worked.
        RememberedLogin::Remember(account, password);
        // The same account as last time goes through ReconnectionRoom instead of straight to the
        // lobby.
        if (remembered) {
            if (NetworkManager* session = NetworkManager::Instance()) session->ReconnectionRoom();
            return;
        }
        LoadingHelper::LoadScene(kLobbyLevel);
    });
}

void LoginWnd::OnClickButtonQuickRegister() {
    const std::string account = MathUtility::GenerateRandomCode(kQuickAccountDigits);
    const std::string password = RememberedLogin::NewPassword();
    // An empty password means that none could be generated; registration stops here, before the
    // veil and the request.
    if (password.empty()) {
        UIHelper::SetError("注册失败");
        return;
    }
    GlobalScript::ShowLoadingStart();
    engine::Ref<LoginWnd> self(this);
    Request(EOpCode::RequestRegisterCmd, RequestRegisterCmd(account, password, Version()),
            [self, account, password](const std::string& error, const Response&) {
                GlobalScript::ShowLoadingEnd();
                if (!error.empty()) {
                    UIHelper::SetError(error);
                    return;
                }
                // Nobody typed this password: it is kept the moment the account exists, so that a
                // first login that fails does not lose the account.
                RememberedLogin::Remember(account, password);
                // The account is already stored at this point, so if the window has closed, only
                // the message box is lost.
                if (LoginWnd* window = self.Get()) window->ShowQuickAccount(account, password);
            });
}

// Both strings are taken by value because they are needed after the wait for the message box.
engine::FireAndForget LoginWnd::ShowQuickAccount(std::string account, std::string password) {
    MessageWnd* box = co_await Window<MessageWnd>::Open();
    if (!box) co_return;
    box->SetMessageFormat(kRegisteredTitle, kRegisteredFormat, EMessageStyle::OK, {account, password});
    // The login waits until the player confirms, which leaves time to note the account down. The
    // action holds its own copies and calls a static function, so it does not depend on this
    // window.
    box->ActionConfirm = [account, password] { Login(account, password, EnterGuide); };
}

// The template is declared in the header but defined here, which works because it is instantiated
// only in this source file. A call from another one would not link.
template <class Child>
engine::FireAndForget LoginWnd::OpenChild() {
    co_await OpenReplacing<Child>(*this);
}

void LoginWnd::OnClickButtonRegister() {
    OpenChild<RegisterWnd>();
}
void LoginWnd::OnClickButtonNotification() {
    OpenChild<NotificationWnd>();
}
void LoginWnd::OnClickButtonOptions() {
    OpenChild<OptionsWnd>();
}

}  // namespace game
