// The session's and the player data cache's answers to what the common windows ask.
#include "src/net/NetworkManager.h"
#include "src/net/PlayerDataManager.h"
#include "src/ui/framework/BaseWindow.h"
#include "src/ui/framework/EmptyForLoadingWnd.h"

namespace game {
namespace {

const bool kAccount = BaseWindow::Account().Fill([]() -> const UserAttrib* {
    const auto& cached = PlayerDataManager::Instance().Data();
    return cached ? cached->Attrib.get() : nullptr;
});
const bool kGiveUp = EmptyForLoadingWnd::GiveUpSession().Fill([] {
    if (NetworkManager* session = NetworkManager::Instance()) session->Disconnect();
});

}  // namespace
}  // namespace game
