/*
 * Builds skill items from the table and turns whole packages into bytes and back. Only levels
 * travel, so a parsed package has no rows and FindItemCountByType returns 0 on it until its items
 * are rebuilt with their ids.
 */
#include "src/units/SkillPackage.h"

#include "engine/core/Log.h"
#include "engine/proto/Codec.h"
#include "src/data/UnitTables.h"

namespace game {
namespace {

// Levels are applied one step at a time: a level from a peer above this would only spin.
constexpr int32_t kMaxSkillLevel = 100;

}  // namespace

SkillItem::SkillItem(int id, int level)
    : Level(level), SkillBase(SkillBaseManager::Instance().GetItem(id, level)) {
    if (!SkillBase) engine::Log::Error("SkillItem: 找不到表格数据SkillBase ID:{0} Level:{1}", id, level);
}

int SkillPackage::FindItemCountByType(int type) const {
    int count = 0;
    // The comparison adds 1 or 0; the null test comes first because a logged, missing row stays in
    // the map.
    for (const auto& [id, item] : Items) count += item.SkillBase && item.SkillBase->Type == type;
    return count;
}

std::string SkillPackage::Serialize() const {
    return engine::proto::Encode(*this);
}

std::optional<SkillPackage> SkillPackage::Parse(std::string_view bytes) {
    SkillPackage package;
    if (auto result = engine::proto::Decode(bytes, package); !result) {
        engine::Log::Error("SkillPackage: 技能数据解析失败 {0}", result.Error);
        return std::nullopt;
    }
    // One level outside 1 to 100 rejects everything: levels 3 and 101 together yield no package.
    for (const auto& [id, item] : package.Items) {
        if (item.Level < 1 || item.Level > kMaxSkillLevel) {
            engine::Log::Error("SkillPackage: 技能等级无效 ID:{0} Level:{1}", id, item.Level);
            return std::nullopt;
        }
    }
    return package;
}

}  // namespace game
