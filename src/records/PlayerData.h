#pragma once
// One account as the game server sends it: the login and reconnection replies, another player's card,
// and the room property through which a member's hero learns its owner's equipment.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/proto/Fields.h"
#include "src/records/Command.h"
#include "src/records/Inventory.h"
#include "src/records/PveRecords.h"
#include "src/records/UserAttrib.h"

namespace game {

struct PlayerData : ICommand {
    std::string Account;
    std::int32_t UserID = 0;  // an int here, while requests carry the session's UserID as a string
    std::shared_ptr<UserAttrib> Attrib = std::make_shared<UserAttrib>();
    std::shared_ptr<game::Packages> Packages = std::make_shared<game::Packages>();
    std::shared_ptr<game::PveRecords> PveRecords = std::make_shared<game::PveRecords>();

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&PlayerData::Account>(1), Field<&PlayerData::UserID>(2),
                      Field<&PlayerData::Attrib>(3), Field<&PlayerData::Packages>(4),
                      Field<&PlayerData::PveRecords>(5));
    }
};

}  // namespace game
