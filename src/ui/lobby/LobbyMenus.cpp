// The first windows of the login and lobby levels are these windows of the lobby interface.
#include "src/modes/MenuWindows.h"
#include "src/ui/framework/Window.h"
#include "src/ui/lobby/InGameMainWnd.h"
#include "src/ui/lobby/LoginWnd.h"
#include "src/ui/lobby/NotificationWnd.h"

namespace game {
namespace {

template <class T>
engine::Task<> OpenWindow() {
    co_await Window<T>::Open();
}

const bool kMenus = [] {
    MenuWindows& menus = MenuWindows::Registry();
    menus.Notification = OpenWindow<NotificationWnd>;
    menus.Login = OpenWindow<LoginWnd>;
    menus.MainMenu = OpenWindow<InGameMainWnd>;
    return true;
}();

}  // namespace
}  // namespace game
