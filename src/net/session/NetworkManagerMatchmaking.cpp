// The matchmaking entries of NetworkManager: one per way into a room, each with its level, its
// room search and the room it makes when none is found. Every room lives in "LobbyIO" and ends
// with its last member (player and empty-room time-to-live 0).
#include <utility>

#include "engine/core/Log.h"
#include "engine/net/NetworkService.h"
#include "engine/platform/Random.h"
#include "src/core/MathUtility.h"
#include "src/data/LevelTables.h"
#include "src/net/Guarded.h"
#include "src/net/NetworkManager.h"
#include "src/net/session/RoomFilters.h"
#include "src/net/session/ServerStamp.h"
#include "src/scene/GlobalScript.h"
#include "src/scene/LoadingHelper.h"
#include "src/ui/framework/UIHelper.h"

namespace game {

namespace {

using engine::net::PropertyTable;
using engine::net::Value;

constexpr int kGuideLevel = 8000;
constexpr int kRoomCodeLength = 5;
constexpr std::uint8_t kCoopPlayers = 2;

// Gives the level's seat count as a byte. An out-of-range row is logged and gives 0, because the
// bare cast would wrap: 260 would quietly become 4.
std::uint8_t PlayerLimit(const LevelSetup& row) {
    // The service counts players in a byte; a row outside it would make a room nobody can fill.
    if (row.MaxPlayer < 0 || row.MaxPlayer > 255) {
        engine::Log::Error("NetworkManager: 关卡 {0} 的人数无效: {1}", row.ID, row.MaxPlayer);
        return 0;
    }
    return static_cast<std::uint8_t>(row.MaxPlayer);
}

}  // namespace

// Picks one level from the pool stored under the channel's numeric value. Gives null when the pool
// is missing, when it lists no scenes, or when the picked id has no level row, so callers must
// test the result.
const LevelSetup* NetworkManager::GetRandomLevel(EChannelType channelType) {
    const auto* pool = RandomLevelSetupManager::Instance().GetItem(static_cast<std::int64_t>(channelType));
    // This must come before the draw: an empty list has no valid index, and pick is used below
    // without a bounds check.
    if (!pool || pool->Scenes.empty()) return nullptr;
    const int pick =
        engine::World::Current().Get<engine::Random>().Range(0, static_cast<int>(pool->Scenes.size()));
    return LevelSetupManager::Instance().GetItem(pool->Scenes[static_cast<std::size_t>(pick)]);
}

// Builds the options shared by the entries that create a room. lobbyKeys names the properties to
// expose to the lobby. The callers leave RoomKeys::Map out of it, since the map is read from the
// joined room's own properties in LoadRoomMap.
engine::net::RoomOptions NetworkManager::RoomOptionsFor(std::uint8_t maxPlayers, bool visible, bool open,
                                                        PropertyTable properties,
                                                        std::vector<std::string> lobbyKeys) const {
    engine::net::RoomOptions options;
    options.maxPlayers = maxPlayers;
    options.isVisible = visible;
    options.isOpen = open;
    options.customProperties = std::move(properties);
    options.lobbyProperties = std::move(lobbyKeys);
    options.playerTtlMs = 0;
    options.emptyRoomTtlMs = 0;
    options.lobbyName = LobbyIO.Name;
    options.lobbyType = LobbyIO.Type;
    return options;
}

// A refusal runs OnJoinChannel with false before this function returns, so an entry has to set
// that callback before calling here.
void NetworkManager::CreateRoomNamed(const std::string& name, const engine::net::RoomOptions& options) {
    auto* client = Client();
    if (client && client->CreateRoom(name, options)) return;
    // Refused before it reached the service: no event will come, so the entry hears it now.
    OnCreateRoomFailed(engine::net::ErrorCode::OperationInvalid, "CreateRoom not possible now");
}

// A failed search is reported to OnRandomJoinFailed, not to OnJoinChannel. When the client refuses
// the call, that callback runs inside this function, so it must be set beforehand.
void NetworkManager::JoinRandom(const std::string& filter, std::uint8_t expectedPlayers) {
    auto* client = Client();
    if (client && client->JoinRandomRoom(filter, expectedPlayers, engine::net::MatchmakingMode::FillRoom))
        return;
    OnJoinRandomFailed(engine::net::ErrorCode::OperationInvalid, "JoinRandomRoom not possible now");
}

// Unlike a failed random search, a failure here ends in OnJoinChannel with false.
void NetworkManager::JoinNamed(const std::string& name) {
    auto* client = Client();
    if (client && client->JoinRoom(name)) return;
    OnJoinRoomFailed(engine::net::ErrorCode::OperationInvalid, "JoinRoom not possible now");
}

std::string NetworkManager::NewRoomCode() const {
    return MathUtility::GenerateRandomCode(kRoomCodeLength);
}

namespace {

// The join callback of the entries that end in the error box or the caller's next window.
NetworkManager::JoinChannel ShowErrorOr(engine::Ref<NetworkManager> self, std::function<void()> next) {
    // The callback can run long after the entry returned, so it holds a Ref and looks the manager
    // up again. On success the member is published before next runs, because next may load another
    // scene, as it does for the guide. On failure next is not called and the error box ends the
    // attempt.
    return [self, next = std::move(next)](bool success, const std::string& message) {
        GlobalScript::ShowLoadingEnd();
        if (!success) {
            UIHelper::SetError(message);
            return;
        }
        auto* session = self.Get();
        if (!session) return;
        session->PublishMember();
        if (next) next();
    };
}

// The join callback of the co-op entries, which hand the result to their caller either way.
NetworkManager::JoinChannel HandBack(engine::Ref<NetworkManager> self, NetworkManager::JoinChannel action) {
    // Publishing depends on the manager still being there, but the caller's action runs
    // regardless, so a caller waiting for the result gets its answer.
    return [self, action = std::move(action)](bool success, const std::string& message) {
        GlobalScript::ShowLoadingEnd();
        if (success)
            if (auto* session = self.Get()) session->PublishMember();
        if (action) action(success, message);
    };
}

}  // namespace

// Without a client the stamp is made from time 0. The room creation that follows is then refused
// as well, so such a stamp reaches no room.
std::int32_t NetworkManager::NowStamp() const {
    auto* client = Client();
    return ServerStamp::ToProperty(client ? client->ServerTimestamp() : 0);
}

// Makes a one-seat room that is neither visible nor open, so the guide is played alone, and loads
// the room's map once the join succeeds. No room search comes first. The mode is taken from the
// level row's Type, where the other entries use a channel value.
void NetworkManager::JointGuide() {
    const LevelSetup* row = LevelSetupManager::Instance().GetItem(kGuideLevel);
    if (!row) return;
    GlobalScript::ShowLoadingStart();
    engine::Ref<NetworkManager> self(this);
    OnJoinChannel = ShowErrorOr(self, [self] {
        if (auto* session = self.Get()) session->LoadRoomMap();
    });
    CreateRoomNamed("", RoomOptionsFor(1, false, false,
                                       {{RoomKeys::Mode, Value(row->Type)},
                                        {RoomKeys::Stamp, Value(NowStamp())},
                                        {RoomKeys::Map, Value(std::int32_t{kGuideLevel})}},
                                       {RoomKeys::Mode, RoomKeys::Stamp}));
}

// Draws a level, searches for a room, and creates one with that level if the search fails. When no
// level can be drawn it returns before the veil is shown, and action is not called. The level's id
// is not passed to the search, so the room found may have a different map from the one drawn.
void NetworkManager::JoinOrCreateOnline(EChannelType mode, std::function<void()> action) {
    const LevelSetup* found = GetRandomLevel(mode);
    if (!found) return;
    // Copied because the failure callback below captures the row and may run after this function
    // has returned.
    const LevelSetup row = *found;
    const std::uint8_t players = PlayerLimit(row);
    GlobalScript::ShowLoadingStart();
    engine::Ref<NetworkManager> self(this);
    OnJoinChannel = ShowErrorOr(self, std::move(action));
    // A free-for-all match is joined while it runs, so its rooms are running from creation; a team
    // room waits until the matchmaking window starts it.
    const std::int32_t running = mode == EChannelType::OnlineTurbulence ? 1 : 0;
    // Any failure of the search leads here, whatever its text says. OnJoinChannel is still set at
    // this point, so the result of the creation reaches the same callback that a successful search
    // would have used. The stamp is taken now, not when the search began, so it marks the room's
    // creation.
    OnRandomJoinFailed = [self, row, players, mode, running](const std::string&) {
        auto* session = self.Get();
        if (!session) return;
        session->CreateRoomNamed(
            "", session->RoomOptionsFor(players, true, true,
                                        {{RoomKeys::Mode, Value(static_cast<std::int32_t>(mode))},
                                         {RoomKeys::Stamp, Value(session->NowStamp())},
                                         {RoomKeys::Running, Value(running)},
                                         {RoomKeys::Map, Value(row.ID)}},
                                        {RoomKeys::Mode, RoomKeys::Stamp, RoomKeys::Running}));
    };
    auto* client = Client();
    // With no client, time 0 is harmless: JoinRandom is refused, the callback above tries to
    // create a room, that is refused too, and the player gets the error box through OnJoinChannel.
    const std::uint32_t now = client ? client->ServerTimestamp() : 0;
    JoinRandom(mode == EChannelType::OnlineTurbulence ? RoomFilters::Turbulence(now, row.LimitTime)
                                                      : RoomFilters::Team(),
               players);
}

void NetworkManager::JointRandomOnlineTurbulence(std::function<void()> action) {
    JoinOrCreateOnline(EChannelType::OnlineTurbulence, std::move(action));
}

void NetworkManager::JointRandomOnlineTeam(std::function<void()> action) {
    JoinOrCreateOnline(EChannelType::OnlineTeam, std::move(action));
}

// Nothing is searched or drawn here: the caller names the level and a new one-seat room is made
// for it. The lookup only proves that the level exists; an unknown id returns without calling
// action. The room is visible but closed.
void NetworkManager::JointRamdomSinglePvE(int id, std::function<void()> action) {
    if (!LevelSetupManager::Instance().GetItem(id)) return;
    GlobalScript::ShowLoadingStart();
    OnJoinChannel = ShowErrorOr(engine::Ref<NetworkManager>(this), std::move(action));
    CreateRoomNamed(
        "", RoomOptionsFor(1, true, false,
                           {{RoomKeys::Mode, Value(static_cast<std::int32_t>(EChannelType::OnlinePvE))},
                            {RoomKeys::Stamp, Value(NowStamp())},
                            {RoomKeys::Map, Value(static_cast<std::int32_t>(id))}},
                           {RoomKeys::Mode, RoomKeys::Stamp}));
}

void NetworkManager::JointRamdomMultiplePvE(JoinChannel action) {
    JoinCoop(RoomFilters::Coop(), std::move(action));
}

// The code is used as a search filter, not as a name for JoinNamed, so a wrong code comes back
// through OnRandomJoinFailed.
void NetworkManager::JointRoom(const std::string& roomName, JoinChannel action) {
    JoinCoop(RoomFilters::Code(roomName), std::move(action));
}

// Searches without creating a room on failure: the caller gets the error text and decides what
// comes next.
void NetworkManager::JoinCoop(const std::string& filter, JoinChannel action) {
    GlobalScript::ShowLoadingStart();
    // Both callbacks hand the result back; the one that does not run stays set until replaced.
    auto shared = std::make_shared<JoinChannel>(std::move(action));
    engine::Ref<NetworkManager> self(this);
    OnJoinChannel = HandBack(self, [shared](bool success, const std::string& message) {
        if (*shared) (*shared)(success, message);
    });
    // This path does not pass through HandBack, so it has to end the loading veil itself.
    OnRandomJoinFailed = [shared](const std::string& error) {
        GlobalScript::ShowLoadingEnd();
        if (*shared) (*shared)(false, error);
    };
    JoinRandom(filter, kCoopPlayers);
}

// Makes a co-op room under a fresh code. A failed creation reaches action with false through
// OnJoinChannel, but an unknown level returns early without calling it.
void NetworkManager::CreateRoom(bool isVisible, int levelID, JoinChannel action) {
    const LevelSetup* row = LevelSetupManager::Instance().GetItem(levelID);
    if (!row) return;
    GlobalScript::ShowLoadingStart();
    OnJoinChannel = HandBack(engine::Ref<NetworkManager>(this), std::move(action));
    // The same code serves as the room's name and as its Code property, which is exposed to the
    // lobby so that JointRoom can search for it.
    const std::string code = NewRoomCode();
    // Always listed by the service; isVisible only decides whether random join may find it.
    CreateRoomNamed(
        code, RoomOptionsFor(
                  PlayerLimit(*row), true, true,
                  {{RoomKeys::Mode, Value(static_cast<std::int32_t>(EChannelType::OnlinePvE))},
                   {RoomKeys::Stamp, Value(NowStamp())},
                   {RoomKeys::Running, Value(std::int32_t{0})},
                   {RoomKeys::Code, Value(code)},
                   {RoomKeys::Findable, Value(std::int32_t{isVisible ? 1 : 0})},
                   {RoomKeys::Map, Value(static_cast<std::int32_t>(levelID))}},
                  {RoomKeys::Mode, RoomKeys::Stamp, RoomKeys::Running, RoomKeys::Code, RoomKeys::Findable}));
}

}  // namespace game
