/*
 * Provides the compiled Load of the level, chapter and objective managers, which keeps the table
 * decoder out of their users' includes.
 */
#include "src/data/LevelTables.h"

#include "src/data/TableManagerLoad.h"

namespace game {

template class TableManager<LevelSetup, LevelSetupManager>;
template class TableManager<RandomLevelSetup, RandomLevelSetupManager>;
template class TableManager<ChapterBase, ChapterBaseManager>;
template class TableManager<InstanceTarget, InstanceTargetManager>;
template class TableManager<RandomItemBase, RandomItemBaseManager>;

}  // namespace game
