/*
 * Indexes the tuning table and seven small tables by the ID column of their rows. Nothing is read
 * until a manager's Instance is first called in a world; the rows then stay loaded. A missing or
 * broken file leaves the manager empty, so GetItem returns null and callers have to check for it.
 */
#pragma once
// The managers of the global tuning table and of the small tables.
#include "src/records/rows/MixBase.h"
#include "src/records/rows/PlayerCardRows.h"
#include "src/records/rows/RechargeBase.h"
#include "src/data/TableManager.h"

namespace game {

class MixBaseManager final : public TableManager<MixBase, MixBaseManager> {
public:
    std::int64_t Key(const MixBase& item) const override { return item.ID; }
};

class RandomEmoManager final : public TableManager<RandomEmo, RandomEmoManager> {
public:
    std::int64_t Key(const RandomEmo& item) const override { return item.ID; }
};

class RandomNameManager final : public TableManager<RandomName, RandomNameManager> {
public:
    std::int64_t Key(const RandomName& item) const override { return item.ID; }
};

// PictureCatalogue walks these rows with GetAllItem and compares paths, so the key plays no part
// in that check.
class AvatarBaseManager final : public TableManager<AvatarBase, AvatarBaseManager> {
public:
    std::int64_t Key(const AvatarBase& item) const override { return item.ID; }
};

// Searched by path in the same way, through the Flags column.
class FlagsBaseManager final : public TableManager<FlagsBase, FlagsBaseManager> {
public:
    std::int64_t Key(const FlagsBase& item) const override { return item.ID; }
};

class LoadingTipsManager final : public TableManager<LoadingTips, LoadingTipsManager> {
public:
    std::int64_t Key(const LoadingTips& item) const override { return item.ID; }
};

class RechargeGemBaseManager final : public TableManager<RechargeGemBase, RechargeGemBaseManager> {
public:
    std::int64_t Key(const RechargeGemBase& item) const override { return item.ID; }
};

class RechargeGoldBaseManager final : public TableManager<RechargeGoldBase, RechargeGoldBaseManager> {
public:
    std::int64_t Key(const RechargeGoldBase& item) const override { return item.ID; }
};

}  // namespace game
