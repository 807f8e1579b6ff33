/*
 * Fetches a table's raw bytes from one of two sources and reports loading problems to the log.
 * TableManager's Load calls both parts.
 */
#include "src/data/TableFile.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace game {

std::optional<std::vector<std::uint8_t>> FindTableFile(const std::string& name) {
    engine::World& world = engine::World::Current();
    // Once Find is set its answer is final: a nullopt is returned as it is, without trying the
    // built-in resources.
    if (auto* bundle = world.Find<TableBundle>(); bundle && bundle->Find) return bundle->Find(name);
    auto asset = world.Get<engine::Resources>().Load<engine::TextAsset>(name);
    if (!asset) return std::nullopt;
    return asset->bytes();
}

namespace TableLog {
void Missing(std::string_view table) {
    engine::Log::Error("TableManager: 找不到表格数据[{0}]", table);
}
// The number logged is the row's zero-based position in the file, not its key.
void DuplicateKey(std::string_view table, int rowIndex) {
    engine::Log::Error("TableManager: 存在重复Key表格数据[{0}] ID[{1}]", table, rowIndex);
}
void Broken(std::string_view table, std::string_view why) {
    engine::Log::Error("TableManager: 表格数据损坏[{0}] {1}", table, why);
}
}  // namespace TableLog

}  // namespace game
