// The bag operations that need no tables. Bags come from the server, so an entry may hold a null item
// (an entry without a value) or an item without its attributes: every walk skips such entries rather
// than trusting the bytes.
#include "src/records/Inventory.h"

#include <limits>

#include "src/records/Saturating.h"
#include "src/records/rows/ItemBase.h"
#include "src/records/rows/ItemEnums.h"

namespace game {

namespace {

constexpr std::int32_t kEquipMainType = static_cast<std::int32_t>(EItemMain::EQUIP);

// Equipped equipment: a resolved row of main type 1 and Equiped exactly 1.
bool IsEquippedEquipment(const Item& item) {
    return item.ItemBase && item.ItemBase->MainType == kEquipMainType && item.Attrib &&
           item.Attrib->PlayerEquiped();
}

}  // namespace

std::shared_ptr<Item> Package::FindItemByID(std::int32_t id) const {
    const auto* found = Items.Find(id);
    return found ? *found : nullptr;
}

std::shared_ptr<Item> Package::FindItemByBaseID(std::int32_t baseID) const {
    for (const auto& [id, item] : Items)
        if (item && item->BaseID == baseID) return item;
    return nullptr;
}

std::shared_ptr<Item> Package::FindEquipItemBySub(std::int32_t sub) const {
    for (const auto& [id, item] : Items)
        if (item && IsEquippedEquipment(*item) && item->ItemBase->SubType == sub) return item;
    return nullptr;
}

std::vector<std::shared_ptr<Item>> Package::FindEquipItems() const {
    std::vector<std::shared_ptr<Item>> found;
    for (const auto& [id, item] : Items)
        if (item && IsEquippedEquipment(*item)) found.push_back(item);
    return found;
}

bool Package::RemoveItem(std::int32_t id) {
    Items.Erase(id);
    return true;
}

BagAdd AddToBag(Package& bag, std::int32_t baseID, std::int32_t num) {
    // One item per BaseID: what was won joins the stack the bag already has.
    if (auto existing = bag.FindItemByBaseID(baseID)) {
        existing->Num = SaturatingAdd(existing->Num, num);
        return {existing, false};
    }
    // Key comes from the server: never overwrite an item that already holds the next id, and never
    // count past the int range.
    do {
        if (bag.Key == std::numeric_limits<std::int32_t>::max()) return {};
        ++bag.Key;
    } while (bag.Items.Contains(bag.Key));
    auto item = std::make_shared<Item>();
    item->ID = bag.Key;
    item->BaseID = baseID;
    item->Num = num;
    item->Attrib->Level = 1;
    item->Attrib->Equiped = 0;
    bag.Items.InsertOrAssign(bag.Key, item);
    return {item, true};
}

}  // namespace game
