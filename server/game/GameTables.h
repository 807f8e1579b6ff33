#pragma once
// The rows the game server answers from: the same table files the client reads, loaded once from the
// built content folder (<content>/resources/<Row>.bytes).
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "src/records/rows/EquipAttrib.h"
#include "src/records/rows/InstanceTarget.h"
#include "src/records/rows/ItemBase.h"
#include "src/records/rows/LevelSetup.h"
#include "src/records/rows/LoginBonus.h"
#include "src/records/rows/LootBoxBase.h"
#include "src/records/rows/MixBase.h"
#include "src/records/rows/ShopGoods.h"
#include "src/records/rows/TaskBase.h"

namespace tumbleroo::server {

class GameTables {
public:
    // Reads every table the server needs from resources/ of the built content. A missing or broken
    // table leaves its rows empty and adds a line to errors; the server still starts, and the requests
    // that need the rows are refused.
    static GameTables Load(const std::filesystem::path& contentDir, std::vector<std::string>& errors);

    const game::ItemBase* Item(int32_t id) const;
    const game::ShopGoods* Goods(int32_t shopType, int32_t index) const;
    const game::EquipAttrib* Equip(int32_t itemId, int32_t level) const;
    const game::TaskBase* Task(int32_t id) const;
    const game::LoginBonus* LoginDay(int32_t day) const;
    const game::LoginCumulative* CumulativeDay(int32_t day) const;
    const game::LevelSetup* Level(int32_t id) const;
    const game::LootBoxBase* LootBox(int32_t id) const;
    // Whether level has a star objective of that order.
    bool HasTarget(int32_t level, int32_t order) const;
    // The first MixBase row (global tuning: the loot-box price, the activity reward), or null.
    const game::MixBase* Mix() const { return mMix.empty() ? nullptr : &mMix.front(); }

    const std::vector<game::TaskBase>& Tasks() const { return mTasks; }
    const std::vector<game::LootBoxBase>& LootBoxes() const { return mLootBoxes; }
    const std::vector<game::LoginBonus>& LoginDays() const { return mLoginDays; }
    const std::vector<game::LoginCumulative>& CumulativeDays() const { return mCumulativeDays; }

    // For tests that need a specific row set without a content build.
    std::vector<game::ItemBase>& MutableItems() { return mItems; }

private:
    std::vector<game::ItemBase> mItems;
    std::vector<game::ShopGoods> mGoods;
    std::vector<game::EquipAttrib> mEquip;
    std::vector<game::TaskBase> mTasks;
    std::vector<game::LoginBonus> mLoginDays;
    std::vector<game::LoginCumulative> mCumulativeDays;
    std::vector<game::LevelSetup> mLevels;
    std::vector<game::LootBoxBase> mLootBoxes;
    std::vector<game::MixBase> mMix;
    std::vector<game::InstanceTarget> mTargets;
};

}  // namespace tumbleroo::server
