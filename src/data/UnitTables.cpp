/*
 * Instantiates Load for the unit, skill and combat tables.
 */
#include "src/data/UnitTables.h"

#include "src/data/TableManagerLoad.h"

namespace game {

template class TableManager<UnitBase, UnitBaseManager>;
// Composite managers are instantiated through TableManager too, since Load is a member of that
// base.
template class TableManager<SkillBase, SkillBaseManager>;
template class TableManager<BuffBase, BuffBaseManager>;
template class TableManager<PlayerAttrib, PlayerAttribManager>;
template class TableManager<MonsterAttrib, MonsterAttribManager>;
template class TableManager<EquipAttrib, EquipAttribManager>;
template class TableManager<DefaultPlayerEquip, DefaultPlayerEquipManager>;

}  // namespace game
