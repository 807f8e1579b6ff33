// The badges over a hero's head: its bounty or its crystals from its owner's score record in the
// room, and the MVP mark on the scoreboard's leader.
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/NetworkService.h"
#include "engine/net/RealtimeClient.h"
#include "engine/proto/Codec.h"
#include "src/core/LevelHooks.h"
#include "src/core/SceneHelper.h"
#include "src/net/session/RoomKeys.h"
#include "src/records/PlayerData.h"
#include "src/records/RoomRecords.h"
#include "src/units/OverheadBox.h"
#include "src/units/Player.h"

namespace game {
namespace {

constexpr std::size_t kMaxRankBytes = 4096;  // a score record is a few dozen bytes

}  // namespace

std::optional<RankData> Player::PublishedRank() const {
    auto* service = engine::World::Current().Find<engine::NetworkService>();
    const engine::net::Room* room = service ? service->Client().CurrentRoom() : nullptr;
    const std::string nickname = OwnerNickname();
    if (!room || nickname.empty()) return std::nullopt;
    auto found = room->properties.find(nickname + RoomKeys::Rank);
    if (found == room->properties.end()) return std::nullopt;
    const auto* bytes = found->second.Get<engine::net::Bytes>();
    engine::proto::DecodeOptions options;
    options.MaxBytes = kMaxRankBytes;
    RankData rank;
    if (!bytes ||
        !engine::proto::Decode(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
                               rank, options)) {
        engine::Log::Warning("Player: {0} is no RankData", nickname + RoomKeys::Rank);
        return std::nullopt;
    }
    return rank;
}

void Player::CheckBadges() {
    OverheadBox* box = UnitNameBox();
    if (!box) return;
    const bool bounty = LevelHooks::Runs(LevelKind::TeamBounty);
    if (!bounty && !LevelHooks::Runs(LevelKind::TeamCrystal)) return;
    // Without a record the badge stays as it was.
    std::optional<RankData> rank = PublishedRank();
    if (!rank) return;
    if (bounty)
        box->SetStar(rank->ContinuousBountyr);
    else
        box->SetCrystal(rank->Crystals);
}

void Player::RepeatingSecond() {
    Unit::RepeatingSecond();
    const std::vector<RankData>& list = SceneHelper::RankDataList();
    OverheadBox* box = UnitNameBox();
    if (list.empty() || !box || !mPlayerData) return;
    box->SetMvp(mPlayerData->Account == list.front().Account);
}

}  // namespace game
