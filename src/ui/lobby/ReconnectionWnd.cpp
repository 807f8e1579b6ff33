/*
 * Waits for the load delay and then loads the level named by the room's Map property.
 */
#include "src/ui/lobby/ReconnectionWnd.h"

#include "engine/core/Reflect.h"
#include "src/net/session/RoomKeys.h"
#include "src/scene/LoadingHelper.h"
#include "src/ui/lobby/RoomMaster.h"

namespace game {
namespace {
// Start launches the routine by this name, so the two strings must match.
const auto kReg = engine::Reflect<ReconnectionWnd>("ReconnectionWnd")
                      .Base<BaseWindow>()
                      .Method("LoadRoomLevel", &ReconnectionWnd::LoadRoomLevel);
}  // namespace

void ReconnectionWnd::Start() {
    StartCoroutine("LoadRoomLevel");
}

engine::Routine ReconnectionWnd::LoadRoomLevel() {
    co_await engine::WaitForSeconds{kLoadDelay};
    // Without a room or an integer Map property, no level is loaded.
    if (std::optional<std::int32_t> map = RoomMaster::RoomInt(RoomKeys::Map)) LoadingHelper::LoadScene(*map);
}

}  // namespace game
