/*
 * Shows the waiting time and player count while a room fills up, then starts the match for
 * everyone in it. All clients run the same one-second tick, but only the host decides that the
 * room is full, marks it as running and sends LoadSceneAll. Each client accepts that call only
 * from the room's master and acts on it once: it switches to the completed view and loads the
 * level after a delay. Leaving is possible only until the room is full or the start has arrived.
 */
#include "src/ui/lobby/MatchWnd.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/net/NetworkService.h"
#include "src/core/KestrumTools.h"
#include "src/data/LevelTables.h"
#include "src/net/NetworkManager.h"
#include "src/net/session/RoomKeys.h"
#include "src/net/session/ServerStamp.h"
#include "src/scene/GlobalScript.h"
#include "src/scene/LoadingHelper.h"
#include "src/ui/framework/Window.h"
#include "src/ui/lobby/RoomMaster.h"

namespace game {
namespace {

// Both names are used as strings, RepeatingUpdate by InvokeRepeating and LoadSceneAll by the RPC,
// so they must match those calls.
const auto kReg = engine::Reflect<MatchWnd>("MatchWnd")
                      .Base<BaseWindow>()
                      .Method("RepeatingUpdate", &MatchWnd::RepeatingUpdate)
                      .Method("LoadSceneAll", &MatchWnd::LoadSceneAll);

engine::net::RealtimeClient* Client() {
    auto* network = engine::World::Current().Find<engine::NetworkService>();
    return network ? &network->Client() : nullptr;
}

// Gives 0 without a client or a current room, so callers need no check of their own.
int PlayerCount() {
    engine::net::RealtimeClient* client = Client();
    const engine::net::Room* room = client ? client->CurrentRoom() : nullptr;
    return room ? room->PlayerCount() : 0;
}

engine::GameObject* Child(engine::Component& window, const char* path) {
    engine::Transform* t = window.transform().Find(path);
    return t ? &t->gameObject() : nullptr;
}

}  // namespace

// 125 seconds give 2 minutes and 5 seconds. Minutes wrap after an hour, so 3725 seconds give 2 and
// 5 as well.
std::string MatchWnd::WaitingLine(int leftTime, int playerCount, int maxPlayer) {
    return engine::Log::Format(kWaitingFormat, (leftTime / 60) % 60, leftTime % 60, playerCount, maxPlayer);
}

void MatchWnd::Awake() {
    mTransform = engine::Ref<engine::Transform>(&transform());
    mTextContent = KestrumTools::GetComponent<engine::Text>(*this, "Root/Match/TextContent");
    mMatch = Child(*this, "Root/Match");
    mMatchComplet = Child(*this, "Root/MatchComplet");
    mNetworkView = gameObject().GetComponent<engine::NetworkView>();
    if (engine::GameObject* match = mMatch.Get()) match->SetActive(true);
    if (engine::GameObject* complete = mMatchComplet.Get()) complete->SetActive(false);
}

void MatchWnd::Start() {
    // The window is created at run time on each client, so it takes a fixed view id under which
    // the start call can find its counterpart.
    if (engine::NetworkView* view = mNetworkView.Get(); view && view->viewID() != kViewId)
        view->viewID(kViewId);
    // The level row is copied into the window. If the room names no map or the table has no such
    // level, mLevelSetup stays as it was.
    if (std::optional<std::int32_t> map = RoomMaster::RoomInt(RoomKeys::Map))
        if (const LevelSetup* row = LevelSetupManager::Instance().GetItem(*map)) mLevelSetup = *row;
    if (NetworkManager* session = NetworkManager::Instance()) session->FindTeam(mLevelSetup.MaxPlayer);
    InvokeRepeating("RepeatingUpdate", 0, 1);
}

void MatchWnd::Update() {
    // Repeated every frame, so windows opened later do not stay in front of this one.
    if (engine::Transform* self = mTransform.Get()) self->SetAsLastSibling();
}

void MatchWnd::RepeatingUpdate() {
    if (!NetworkManager::IsInRoom()) return;
    // Counts up in spite of its name, one per tick, and only while the client is in a room.
    ++mLeftTime;
    const int players = PlayerCount();
    if (engine::Text* text = mTextContent.Get())
        text->text = WaitingLine(mLeftTime, players, mLevelSetup.MaxPlayer);
    NetworkManager* session = NetworkManager::Instance();
    if (session) session->UpdateTeams(mLevelSetup.MaxPlayer);
    if (!NetworkManager::IsHost()) return;
    // Once the room has been full, the host repeats the start call every second, even if the
    // player count drops again. Receivers ignore the repeats through mComplete.
    if (mInit) {
        SendStart();
        return;
    }
    if (players < mLevelSetup.MaxPlayer) return;
    mInit = true;
    engine::net::RealtimeClient* client = Client();
    // The stamp is set before the running flag, and both before the first start call goes out.
    client->SetRoomProperties(
        {{RoomKeys::Stamp, engine::net::Value(ServerStamp::ToProperty(client->ServerTimestamp()))}});
    client->SetRoomProperties({{RoomKeys::Running, engine::net::Value(std::int32_t{1})}});
    SendStart();
}

void MatchWnd::SendStart() {
    if (engine::NetworkView* view = mNetworkView.Get())
        view->RPC("LoadSceneAll", engine::net::RpcTarget::All);
}

void MatchWnd::LoadSceneAll(std::int64_t sender) {
    // The call can arrive from any client in the room, so one whose sender is not the master is
    // logged and dropped.
    if (!RoomMaster::IsMaster(sender)) {
        engine::Log::Warning("MatchWnd: 忽略非房主的开始 [{0}]", sender);
        return;
    }
    if (mComplete) return;
    mComplete = true;
    MatchComplet();
}

// The level id is read only after the delay and the check, so a window destroyed in the meantime
// loads nothing.
engine::FireAndForget MatchWnd::MatchComplet() {
    engine::Ref<MatchWnd> self(this);
    if (engine::GameObject* match = mMatch.Get()) match->SetActive(false);
    if (engine::GameObject* complete = mMatchComplet.Get()) complete->SetActive(true);
    co_await engine::Delay(kLoadDelay);
    if (!self) co_return;
    LoadingHelper::LoadScene(mLevelSetup.ID);
}

void MatchWnd::OnClickButtonClose() {
    BaseWindow::OnClickButtonClose();
    // With MaxPlayer 6, a sixth player blocks leaving, because the start may already be on its
    // way.
    if (PlayerCount() >= mLevelSetup.MaxPlayer || mComplete) return;
    NetworkManager* session = NetworkManager::Instance();
    engine::net::RealtimeClient* client = Client();
    if (!session || !client) return;
    GlobalScript::ShowLoadingStart();
    // Set before LeaveRoom so that the return to the lobby cannot be missed. The veil stays up and
    // the window open until then, and clearing the last room name leaves no room to go back to.
    session->OnJoinLobby = [] {
        GlobalScript::ShowLoadingEnd();
        if (NetworkManager* s = NetworkManager::Instance()) s->LastRoomName("");
        Window<MatchWnd>::Close();
    };
    client->LeaveRoom();
}

}  // namespace game
