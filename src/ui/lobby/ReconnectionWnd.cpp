#include "src/ui/lobby/ReconnectionWnd.h"

#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/net/NetworkService.h"
#include "src/net/session/RoomKeys.h"
#include "src/scene/LoadingHelper.h"

namespace game {
namespace {
const auto kReconnection = engine::Reflect<ReconnectionWnd>("ReconnectionWnd")
                               .Base<BaseWindow>()
                               .Method("LoadRoomLevel", &ReconnectionWnd::LoadRoomLevel);
}  // namespace

void ReconnectionWnd::Start() {
    StartCoroutine(LoadRoomLevel());
}

engine::Routine ReconnectionWnd::LoadRoomLevel() {
    co_await engine::WaitForSeconds{kLoadDelay};
    auto* network = GetWorld().Find<engine::NetworkService>();
    const engine::net::Room* room = network ? network->Client().CurrentRoom() : nullptr;
    if (!room) co_return;
    auto it = room->properties.find(RoomKeys::Map);
    if (it == room->properties.end() || !it->second.Get<std::int32_t>()) co_return;
    LoadingHelper::LoadScene(*it->second.Get<std::int32_t>());
}

}  // namespace game
