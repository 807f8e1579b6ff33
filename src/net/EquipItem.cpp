/*
 * Builds the view: a null item leaves it empty, an item without Attrib is looked up at level 0,
 * and a missing row is logged and stays null.
 */
#include "src/net/EquipItem.h"

#include "engine/core/Log.h"
#include "src/data/UnitTables.h"

namespace game {

EquipItem::EquipItem(std::shared_ptr<game::Item> item) : mItem(std::move(item)) {
    if (!mItem) return;
    const int level = mItem->Attrib ? mItem->Attrib->Level : 0;
    mEquipAttrib = EquipAttribManager::Instance().GetItem(mItem->BaseID, level);
    if (!mEquipAttrib)
        engine::Log::Error("EquipItem: 找不到表格数据EquipAttribManager ID:{0}", mItem->BaseID);
}

}  // namespace game
