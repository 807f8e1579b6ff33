/*
 * Tells the generic manager how to index item, shop and reward rows. Load calls Key for each
 * decoded row to build the map that GetItem searches, so changing a Key changes what callers must
 * pass. Two rows with one key are logged, and GetItem then finds the later.
 */
#pragma once
// The managers of the item, shop and reward tables.
#include "src/records/rows/ItemBase.h"
#include "src/records/rows/LoginBonus.h"
#include "src/records/rows/LootBoxBase.h"
#include "src/records/rows/ShopGoods.h"
#include "src/data/TableManager.h"
#include "src/records/rows/TaskBase.h"

namespace game {

class ItemBaseManager final : public TableManager<ItemBase, ItemBaseManager> {
public:
    std::int64_t Key(const ItemBase& item) const override { return item.ID; }
};

class ShopGoodsManager final : public CompositeTableManager<ShopGoods, ShopGoodsManager> {
public:
    // Rows of one ShopType must be consecutive and the file sorted by key, or GetItems(ShopType)
    // returns only part of them.
    std::int64_t Key(const ShopGoods& item) const override { return CompositeKey(item.ShopType, item.Index); }
};

class LootBoxBaseManager final : public TableManager<LootBoxBase, LootBoxBaseManager> {
public:
    std::int64_t Key(const LootBoxBase& item) const override { return item.ID; }
};

class TaskBaseManager final : public TableManager<TaskBase, TaskBaseManager> {
public:
    std::int64_t Key(const TaskBase& item) const override { return item.ID; }
};

class LoginBonusManager final : public TableManager<LoginBonus, LoginBonusManager> {
public:
    // The day itself is the key, so GetItem(3) finds the row whose Day is 3, wherever it stands in
    // the file.
    std::int64_t Key(const LoginBonus& item) const override { return item.Day; }
};

class LoginCumulativeManager final : public TableManager<LoginCumulative, LoginCumulativeManager> {
public:
    std::int64_t Key(const LoginCumulative& item) const override { return item.Day; }
};

}  // namespace game
