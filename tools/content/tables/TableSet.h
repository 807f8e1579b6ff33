#pragma once
// The rows of every table of a content folder, typed, for the checks that look across tables.
#include <string>
#include <tuple>
#include <vector>

#include "src/data/BuffBase.h"
#include "src/data/DefaultPlayerEquip.h"
#include "src/data/EquipAttrib.h"
#include "src/data/InstanceTarget.h"
#include "src/data/ItemBase.h"
#include "src/data/LevelGroups.h"
#include "src/data/LevelSetup.h"
#include "src/data/LoginBonus.h"
#include "src/data/LootBoxBase.h"
#include "src/data/MixBase.h"
#include "src/data/MonsterAttrib.h"
#include "src/data/PlayerAttrib.h"
#include "src/data/PlayerCardRows.h"
#include "src/data/RandomItemBase.h"
#include "src/data/RechargeBase.h"
#include "src/data/ShopGoods.h"
#include "src/data/SkillBase.h"
#include "src/data/TaskBase.h"
#include "src/data/UnitBase.h"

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
