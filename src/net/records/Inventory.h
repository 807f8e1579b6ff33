#pragma once
// The account's item bags. Nested records are held by shared_ptr: the cache replaces a bag or an item
// whole while windows and equipment views may still hold the old one, and an item's address must stay
// put while the bag's table grows. A new record holds the empty records it owns, as a decoded record
// without those fields does.
#include <cstdint>
#include <memory>

#include "engine/proto/Fields.h"
#include "src/net/records/Command.h"

namespace game {

struct ItemBase;  // the item's table row, resolved after decoding; never on the wire

struct ItemAttrib : ICommand {
    std::int32_t Equiped = 0;  // 1 equipped; every other value is not
    std::int32_t Level = 0;    // upgrade level

    bool PlayerEquiped() const { return Equiped == 1; }

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&ItemAttrib::Equiped>(1), Field<&ItemAttrib::Level>(2));
    }
};

struct Item : ICommand {
    std::int32_t ID = 0;      // unique within its bag, and the bag's key of this item
    std::int32_t BaseID = 0;  // the ItemBase row id
    std::int32_t Num = 0;
    std::shared_ptr<game::ItemAttrib> Attrib = std::make_shared<game::ItemAttrib>();
    const game::ItemBase* ItemBase =
        nullptr;  // in memory only; null until resolved or when the row is missing

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&Item::ID>(1), Field<&Item::BaseID>(2), Field<&Item::Num>(3),
                      Field<&Item::Attrib>(4));
    }
};

struct Package : ICommand {
    // Keyed by the item's ID. Walk order is the order of addition (of the bytes, for a decoded bag), and
    // every search walks it. An entry decoded without a value holds null.
    engine::proto::OrderedMap<std::int32_t, std::shared_ptr<Item>> Items;
    std::int32_t Key = 0;  // the last item id handed out in this bag

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&Package::Items>(1), Field<&Package::Key>(2));
    }
};

struct Packages : ICommand {
    std::shared_ptr<Package> BackPack = std::make_shared<Package>();

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&Packages::BackPack>(1));
    }
};

}  // namespace game
