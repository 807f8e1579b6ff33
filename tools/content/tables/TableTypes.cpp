/*
 * Lists the row classes that have a table, binding each one at compile time to its own Encode and
 * Collect functions through MakeTableType, so code that walks the list needs no row types.
 */
#include "tools/content/tables/TableType.h"

namespace tumbleroo::content {

const std::vector<TableType>& TableTypes() {
    // Built once, on the first call, and then shared. Entries keep the order written here, and a
    // class listed twice would give two entries with the same Name, hence the same source and
    // output file.
    static const std::vector<TableType> types{
        MakeTableType<game::UnitBase>(),
        MakeTableType<game::SkillBase>(),
        MakeTableType<game::BuffBase>(),
        MakeTableType<game::PlayerAttrib>(),
        MakeTableType<game::MonsterAttrib>(),
        MakeTableType<game::EquipAttrib>(),
        MakeTableType<game::DefaultPlayerEquip>(),
        MakeTableType<game::ItemBase>(),
        MakeTableType<game::ShopGoods>(),
        MakeTableType<game::LootBoxBase>(),
        MakeTableType<game::TaskBase>(),
        MakeTableType<game::LoginBonus>(),
        MakeTableType<game::LoginCumulative>(),
        MakeTableType<game::LevelSetup>(),
        MakeTableType<game::RandomLevelSetup>(),
        MakeTableType<game::ChapterBase>(),
        MakeTableType<game::InstanceTarget>(),
        MakeTableType<game::RandomItemBase>(),
        MakeTableType<game::MixBase>(),
        MakeTableType<game::RandomEmo>(),
        MakeTableType<game::RandomName>(),
        MakeTableType<game::AvatarBase>(),
        MakeTableType<game::FlagsBase>(),
        MakeTableType<game::LoadingTips>(),
        MakeTableType<game::RechargeGemBase>(),
        MakeTableType<game::RechargeGoldBase>(),
    };
    return types;
}

}  // namespace tumbleroo::content
