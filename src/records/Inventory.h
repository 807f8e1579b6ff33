#pragma once
// The account's item bags. Nested records are held by shared_ptr: the cache replaces a bag or an item
// whole while windows and equipment views may still hold the old one, and an item's address must stay
// put while the bag's table grows. A new record holds the empty records it owns, as a decoded record
// without those fields does. The bag operations are defined in src/records/Inventory.cpp; resolving
// rows (Init, ToEquipItem, AddItem) needs the client's tables and is defined in src/net/Inventory.cpp.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/proto/Fields.h"
#include "src/records/Command.h"

namespace game {

struct ItemBase;  // the item's table row, resolved after decoding; never on the wire
class EquipItem;

struct ItemAttrib : ICommand {
    std::int32_t Equiped = 0;  // 1 equipped; every other value is not
    std::int32_t Level = 0;    // upgrade level

    bool PlayerEquiped() const { return Equiped == 1; }

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&ItemAttrib::Equiped>(1), Field<&ItemAttrib::Level>(2));
    }
};

// Shared from itself so that an equipment view keeps the very item a window may later patch.
struct Item : ICommand, std::enable_shared_from_this<Item> {
    std::int32_t ID = 0;      // unique within its bag, and the bag's key of this item
    std::int32_t BaseID = 0;  // the ItemBase row id
    std::int32_t Num = 0;
    std::shared_ptr<game::ItemAttrib> Attrib = std::make_shared<game::ItemAttrib>();
    const game::ItemBase* ItemBase =
        nullptr;  // in memory only; null until resolved or when the row is missing

    // Resolves ItemBase from BaseID; false (logged) when the table has no such row.
    bool Init();
    // A view of this item as equipment when its row is resolved and is equipment (MainType 1), else
    // null. Only an item held by shared_ptr (every item of a bag) has a view.
    std::shared_ptr<EquipItem> ToEquipItem();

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

    // Resolves the row of every item, in bag order.
    void Init();
    std::shared_ptr<Item> FindItemByID(std::int32_t id) const;
    // The first item of that BaseID in bag order.
    std::shared_ptr<Item> FindItemByBaseID(std::int32_t baseID) const;
    // The first equipped item whose resolved row is equipment of that sub kind (5: the chosen hero).
    std::shared_ptr<Item> FindEquipItemBySub(std::int32_t sub) const;
    // Every equipped item whose resolved row is equipment, in bag order.
    std::vector<std::shared_ptr<Item>> FindEquipItems() const;
    // AddToBag, then resolves the row of a new item (client only).
    std::shared_ptr<Item> AddItem(std::int32_t baseID, std::int32_t num);
    bool RemoveItem(std::int32_t id);

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&Package::Items>(1), Field<&Package::Key>(2));
    }
};

// Adds num to the stack of that BaseID (the count saturates, see Saturating.h), or stores a new item
// under the next id after Key that holds no item (level 1, not equipped, its row unresolved). Null
// when the ids are used up. made tells a new item from a grown stack.
struct BagAdd {
    std::shared_ptr<Item> item;
    bool made = false;
};
BagAdd AddToBag(Package& bag, std::int32_t baseID, std::int32_t num);

struct Packages : ICommand {
    std::shared_ptr<Package> BackPack = std::make_shared<Package>();

    void Init();

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&Packages::BackPack>(1));
    }
};

}  // namespace game
