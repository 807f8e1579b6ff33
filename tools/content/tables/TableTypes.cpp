#include "src/data/BuffBase.h"
#include "src/data/DefaultPlayerEquip.h"
#include "src/data/EquipAttrib.h"
#include "src/data/MonsterAttrib.h"
#include "src/data/PlayerAttrib.h"
#include "src/data/SkillBase.h"
#include "src/data/UnitBase.h"
#include "tools/content/tables/TableType.h"

namespace tumbleroo::content {

const std::vector<TableType>& TableTypes() {
    static const std::vector<TableType> types{
        MakeTableType<game::UnitBase>(),           MakeTableType<game::SkillBase>(),
        MakeTableType<game::BuffBase>(),           MakeTableType<game::PlayerAttrib>(),
        MakeTableType<game::MonsterAttrib>(),      MakeTableType<game::EquipAttrib>(),
        MakeTableType<game::DefaultPlayerEquip>(),
    };
    return types;
}

}  // namespace tumbleroo::content
