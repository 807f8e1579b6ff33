/*
 * Supplies the keys by which level, chapter and objective rows are found. Four tables use the
 * row's ID alone; the objectives add a second column, because one ID can have several of them.
 */
#pragma once
// The managers of the level, chapter and objective tables.
#include "src/records/rows/InstanceTarget.h"
#include "src/records/rows/LevelGroups.h"
#include "src/records/rows/LevelSetup.h"
#include "src/records/rows/RandomItemBase.h"
#include "src/data/TableManager.h"

namespace game {

class LevelSetupManager final : public TableManager<LevelSetup, LevelSetupManager> {
public:
    std::int64_t Key(const LevelSetup& item) const override { return item.ID; }
};

class RandomLevelSetupManager final : public TableManager<RandomLevelSetup, RandomLevelSetupManager> {
public:
    std::int64_t Key(const RandomLevelSetup& item) const override { return item.ID; }
};

class ChapterBaseManager final : public TableManager<ChapterBase, ChapterBaseManager> {
public:
    std::int64_t Key(const ChapterBase& item) const override { return item.ID; }
};

class InstanceTargetManager final : public CompositeTableManager<InstanceTarget, InstanceTargetManager> {
public:
    // With rows (7, 1), (7, 2) and (8, 1) in that order, GetItem(7, 2) finds the second and
    // GetItems(7) yields the first two.
    std::int64_t Key(const InstanceTarget& item) const override { return CompositeKey(item.ID, item.Order); }
};

class RandomItemBaseManager final : public TableManager<RandomItemBase, RandomItemBaseManager> {
public:
    std::int64_t Key(const RandomItemBase& item) const override { return item.ID; }
};

}  // namespace game
