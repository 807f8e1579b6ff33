#pragma once
// One item seen as equipment: the item, its ItemBase row and the EquipAttrib row of its level. The
// level's row is looked up once, when the view is made: a window that upgrades the item makes a new
// view rather than reading a stale one through an old view.
#include <memory>

#include "src/records/Inventory.h"

namespace game {

struct EquipAttrib;

class EquipItem {
public:
    explicit EquipItem(std::shared_ptr<game::Item> item);

    const std::shared_ptr<game::Item>& Item() const { return mItem; }
    const game::ItemBase* ItemBase() const { return mItem ? mItem->ItemBase : nullptr; }
    // Null when the table has no row for (BaseID, Level).
    const game::EquipAttrib* EquipAttrib() const { return mEquipAttrib; }

private:
    std::shared_ptr<game::Item> mItem;
    const game::EquipAttrib* mEquipAttrib = nullptr;  // a table row: tables live as long as the world
};

}  // namespace game
