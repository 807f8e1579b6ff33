#pragma once
// The rows of every table of a content folder, typed, for the checks that look across tables.
#include <string>
#include <tuple>
#include <vector>

#include "src/records/rows/BuffBase.h"
#include "src/records/rows/DefaultPlayerEquip.h"
#include "src/records/rows/EquipAttrib.h"
#include "src/records/rows/InstanceTarget.h"
#include "src/records/rows/ItemBase.h"
#include "src/records/rows/LevelGroups.h"
#include "src/records/rows/LevelSetup.h"
#include "src/records/rows/LoginBonus.h"
#include "src/records/rows/LootBoxBase.h"
#include "src/records/rows/MixBase.h"
#include "src/records/rows/MonsterAttrib.h"
#include "src/records/rows/PlayerAttrib.h"
#include "src/records/rows/PlayerCardRows.h"
#include "src/records/rows/RandomItemBase.h"
#include "src/records/rows/RechargeBase.h"
#include "src/records/rows/ShopGoods.h"
#include "src/records/rows/SkillBase.h"
#include "src/records/rows/TaskBase.h"
#include "src/records/rows/UnitBase.h"

namespace tumbleroo::content {

// One table: where its rows came from (the source file, or the table name for loaded rows) and the
// rows in file order. A table the folder does not hold stays absent, and references into it are
// not checked: a folder may carry only some tables.
template <class T>
struct TableRows {
    bool Present = false;
    std::string File;
    std::vector<T> Items;
};

struct TableSet {
    std::tuple<TableRows<game::UnitBase>, TableRows<game::SkillBase>, TableRows<game::BuffBase>,
               TableRows<game::PlayerAttrib>, TableRows<game::MonsterAttrib>, TableRows<game::EquipAttrib>,
               TableRows<game::DefaultPlayerEquip>, TableRows<game::ItemBase>, TableRows<game::ShopGoods>,
               TableRows<game::LootBoxBase>, TableRows<game::TaskBase>, TableRows<game::LoginBonus>,
               TableRows<game::LoginCumulative>, TableRows<game::LevelSetup>,
               TableRows<game::RandomLevelSetup>, TableRows<game::ChapterBase>,
               TableRows<game::InstanceTarget>, TableRows<game::RandomItemBase>, TableRows<game::MixBase>,
               TableRows<game::RandomEmo>, TableRows<game::RandomName>, TableRows<game::AvatarBase>,
               TableRows<game::FlagsBase>, TableRows<game::LoadingTips>, TableRows<game::RechargeGemBase>,
               TableRows<game::RechargeGoldBase>>
        Tables;

    template <class T>
    TableRows<T>& Get() {
        return std::get<TableRows<T>>(Tables);
    }
    template <class T>
    const TableRows<T>& Get() const {
        return std::get<TableRows<T>>(Tables);
    }
};

}  // namespace tumbleroo::content
