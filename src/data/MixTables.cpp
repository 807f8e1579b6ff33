/*
 * Emits the loader code for the tuning table and the small tables, one instantiation per manager.
 * Instance calls Load, so each manager used needs its line here.
 */
#include "src/data/MixTables.h"

#include "src/data/TableManagerLoad.h"

namespace game {

template class TableManager<MixBase, MixBaseManager>;
template class TableManager<RandomEmo, RandomEmoManager>;
template class TableManager<RandomName, RandomNameManager>;
template class TableManager<AvatarBase, AvatarBaseManager>;
template class TableManager<FlagsBase, FlagsBaseManager>;
template class TableManager<LoadingTips, LoadingTipsManager>;
template class TableManager<RechargeGemBase, RechargeGemBaseManager>;
template class TableManager<RechargeGoldBase, RechargeGoldBaseManager>;

}  // namespace game
