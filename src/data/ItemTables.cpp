/*
 * Compiles the table loader for these six managers; callers see only its declaration, so a manager
 * without a line here fails to link.
 */
#include "src/data/ItemTables.h"

#include "src/data/TableManagerLoad.h"

namespace game {

template class TableManager<ItemBase, ItemBaseManager>;
template class TableManager<ShopGoods, ShopGoodsManager>;
template class TableManager<LootBoxBase, LootBoxBaseManager>;
template class TableManager<TaskBase, TaskBaseManager>;
template class TableManager<LoginBonus, LoginBonusManager>;
template class TableManager<LoginCumulative, LoginCumulativeManager>;

}  // namespace game
