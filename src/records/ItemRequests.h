#pragma once
// Requests 6 to 9: equipping, upgrading and buying items. Only the loot box has a reply record.
#include <cstdint>

#include "engine/proto/Fields.h"
#include "src/records/Command.h"

namespace game {

// 6. Equip (true) or unequip (false) the backpack item ID.
struct RequestItemEquipedCmd : RequestCmd {
    std::int32_t ID = 0;
    bool Equiped = false;

    RequestItemEquipedCmd() = default;
    RequestItemEquipedCmd(std::int32_t id, bool equiped) : ID(id), Equiped(equiped) {}

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&RequestItemEquipedCmd::ID>(1), Field<&RequestItemEquipedCmd::Equiped>(2));
    }
};

// 7. Upgrade the backpack item ID.
struct RequestItemStrengthenCmd : RequestCmd {
    std::int32_t ID = 0;

    RequestItemStrengthenCmd() = default;
    explicit RequestItemStrengthenCmd(std::int32_t id) : ID(id) {}

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&RequestItemStrengthenCmd::ID>(1));
    }
};

// 8. Buy the shop goods row (ShopType, Index).
struct RequestBuyItemCmd : RequestCmd {
    std::int32_t ShopID = 0;
    std::int32_t Index = 0;

    RequestBuyItemCmd() = default;
    RequestBuyItemCmd(std::int32_t shopID, std::int32_t index) : ShopID(shopID), Index(index) {}

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&RequestBuyItemCmd::ShopID>(1), Field<&RequestBuyItemCmd::Index>(2));
    }
};

// 9. Replied with ReturnLootResult.
struct RequestBuyLootBoxCmd : RequestCmd {
    static constexpr auto ProtoFields() { return engine::proto::Fields(); }
};

}  // namespace game
