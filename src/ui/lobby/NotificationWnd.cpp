/*
 * Fills the notice's title and content from the session's server configuration and, on closing,
 * makes sure a login window exists before the notice goes away.
 */
#include "src/ui/lobby/NotificationWnd.h"

#include "engine/core/Reflect.h"
#include "src/core/KestrumTools.h"
#include "src/net/NetworkManager.h"
#include "src/ui/framework/Window.h"
#include "src/ui/lobby/LoginWnd.h"

namespace game {
namespace {
const auto kReg = engine::Reflect<NotificationWnd>("NotificationWnd").Base<BaseWindow>();
}  // namespace

void NotificationWnd::Awake() {
    mTextTitle = KestrumTools::GetComponent<engine::Text>(*this, "Root/Image/Image/TextTitle");
    mTextContent =
        KestrumTools::GetComponent<engine::Text>(*this, "Root/Image/ScrollView/Viewport/TextContent");
}

void NotificationWnd::Start() {
    Init();
}

void NotificationWnd::Init() {
    NetworkManager* session = NetworkManager::Instance();
    // Without a session or its configuration, both texts keep what they already show.
    if (!session || !session->ServerConfig) return;
    if (engine::Text* t = mTextTitle.Get()) t->text = session->ServerConfig->Notification.Title;
    if (engine::Text* t = mTextContent.Get()) t->text = session->ServerConfig->Notification.Content;
}

void NotificationWnd::OnClickButtonClose() {
    BaseWindow::OnClickButtonClose();
    CloseToLogin();
}

engine::FireAndForget NotificationWnd::CloseToLogin() {
    engine::Ref<NotificationWnd> self(this);
    // The login window is opened first and awaited, so the notice stays until it is there.
    if (!Window<LoginWnd>::Exist()) co_await Window<LoginWnd>::Open();
    // The notice may have been destroyed during the wait, hence the test.
    if (self) Window<NotificationWnd>::CloseSelf(*self);
}

}  // namespace game
