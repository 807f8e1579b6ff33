// Behaviour of the item bags and items of the account cache. Bags come from the server, so an entry
// may hold a null item (an entry without a value) or an item without its attributes: every walk
// skips such entries rather than trusting the bytes.
#include <limits>

#include "engine/core/Log.h"
#include "src/records/rows/ItemEnums.h"
#include "src/data/ItemTables.h"
#include "src/net/EquipItem.h"
#include "src/records/Inventory.h"

namespace game {

namespace {

constexpr std::int32_t kEquipMainType = static_cast<std::int32_t>(EItemMain::EQUIP);

// Equipped equipment: a resolved row of main type 1 and Equiped exactly 1.
bool IsEquippedEquipment(const Item& item) {
    return item.ItemBase && item.ItemBase->MainType == kEquipMainType && item.Attrib &&
           item.Attrib->PlayerEquiped();
}

}  // namespace

bool Item::Init() {
    ItemBase = ItemBaseManager::Instance().GetItem(BaseID);
    if (!ItemBase) {
        engine::Log::Error("Item: 找不到表格数据ItemBase ID:{0}", BaseID);
        return false;
    }
    return true;
}

std::shared_ptr<EquipItem> Item::ToEquipItem() {
    if (!ItemBase || ItemBase->MainType != kEquipMainType) return nullptr;
    std::shared_ptr<Item> self = weak_from_this().lock();
    if (!self) return nullptr;
    return std::make_shared<EquipItem>(std::move(self));
}

void Package::Init() {
    for (auto& [id, item] : Items)
        if (item) item->Init();
}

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

std::shared_ptr<Item> Package::AddItem(std::int32_t baseID, std::int32_t num) {
    // One item per BaseID: what the server reported as won joins the stack the bag already has.
    if (auto existing = FindItemByBaseID(baseID)) {
        existing->Num += num;
        return existing;
    }
    // Key comes from the server: never overwrite an item that already holds the next id, and never
    // count past the int range.
    do {
        if (Key == std::numeric_limits<std::int32_t>::max()) {
            engine::Log::Error("Item: 背包ID已用尽! BaseID:{0}", baseID);
            return nullptr;
        }
        ++Key;
    } while (Items.Contains(Key));
    auto item = std::make_shared<Item>();
    item->ID = Key;
    item->BaseID = baseID;
    item->Num = num;
    item->Attrib->Level = 1;
    item->Attrib->Equiped = 0;
    item->Init();
    Items.InsertOrAssign(Key, item);
    return item;
}

bool Package::RemoveItem(std::int32_t id) {
    Items.Erase(id);
    return true;
}

void Packages::Init() {
    if (BackPack) BackPack->Init();
}

}  // namespace game
