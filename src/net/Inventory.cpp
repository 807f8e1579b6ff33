// The item and bag behaviour of the account cache that resolves table rows.
#include "src/records/Inventory.h"
#include "engine/core/Log.h"
#include "src/data/ItemTables.h"
#include "src/net/EquipItem.h"
#include "src/records/rows/ItemEnums.h"

namespace game {

bool Item::Init() {
    ItemBase = ItemBaseManager::Instance().GetItem(BaseID);
    if (!ItemBase) {
        engine::Log::Error("Item: 找不到表格数据ItemBase ID:{0}", BaseID);
        return false;
    }
    return true;
}

std::shared_ptr<EquipItem> Item::ToEquipItem() {
    if (!ItemBase || ItemBase->MainType != static_cast<std::int32_t>(EItemMain::EQUIP)) return nullptr;
    // An item that no shared_ptr owns locks to null here, so it gives no view, where
    // shared_from_this would throw.
    std::shared_ptr<Item> self = weak_from_this().lock();
    if (!self) return nullptr;
    return std::make_shared<EquipItem>(std::move(self));
}

void Package::Init() {
    // The result of each Init is ignored: an item whose row is missing stays in the bag with a
    // null ItemBase.
    for (auto& [id, item] : Items)
        if (item) item->Init();
}

std::shared_ptr<Item> Package::AddItem(std::int32_t baseID, std::int32_t num) {
    BagAdd added = AddToBag(*this, baseID, num);
    if (!added.item) {
        engine::Log::Error("Item: 背包ID已用尽! BaseID:{0}", baseID);
        return nullptr;
    }
    // Init runs only when AddToBag reports a newly made item. A failed row lookup is logged, yet
    // the item is still returned, so callers can receive one with a null ItemBase.
    if (added.made) added.item->Init();
    return added.item;
}

void Packages::Init() {
    if (BackPack) BackPack->Init();
}

}  // namespace game
