/*
 * Loads ten row tables from the content folder and answers lookups by scanning them. Each table is
 * read on its own, so one that fails adds its error line and the rest still load. Lookups return
 * pointers into the vectors, which stay valid only while those vectors are not changed; null means
 * no row matched, and callers have to test for it.
 */
#include "server/game/GameTables.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/proto/Codec.h"
#include "src/records/TableFile.h"

namespace tumbleroo::server {
namespace {

// The row type alone picks the file, so rows of ItemBase come from ItemBase.bytes. The rows are
// assigned only after the whole file has decoded, so a failure never leaves a partly filled table.
template <class Row>
void LoadRows(const std::filesystem::path& resources, std::vector<Row>& rows,
              std::vector<std::string>& errors) {
    // The file carries the row class's name, as the client's table managers look it up.
    const std::string name(engine::proto::detail::ShortTypeName<Row>());
    std::ifstream in(resources / (name + ".bytes"), std::ios::binary);
    if (!in) {
        errors.push_back(name + ": table file missing");
        return;
    }
    // The extra parentheses keep this from being parsed as a function declaration. Stream buffer
    // iterators read raw bytes and skip no whitespace.
    std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    game::TableItemArray<Row> decoded;
    std::string error;
    if (!game::DecodeTableFile(std::move(file), decoded, error)) {
        errors.push_back(name + ": " + error);
        return;
    }
    rows = std::move(decoded.Items);
}

// The later of two rows with one key wins, as in the client's table managers.
template <class Row, class Pred>
const Row* FindLast(const std::vector<Row>& rows, Pred pred) {
    // Searching from the back finds the later row first: with the same key at positions 3 and 9,
    // the row at 9 is returned.
    auto it = std::find_if(rows.rbegin(), rows.rend(), pred);
    return it == rows.rend() ? nullptr : &*it;
}

}  // namespace

GameTables GameTables::Load(const std::filesystem::path& contentDir, std::vector<std::string>& errors) {
    GameTables t;
    const auto resources = contentDir / "resources";
    LoadRows(resources, t.mItems, errors);
    LoadRows(resources, t.mGoods, errors);
    LoadRows(resources, t.mEquip, errors);
    LoadRows(resources, t.mTasks, errors);
    LoadRows(resources, t.mLoginDays, errors);
    LoadRows(resources, t.mCumulativeDays, errors);
    LoadRows(resources, t.mLevels, errors);
    LoadRows(resources, t.mLootBoxes, errors);
    // Mix() takes the first row of this table, while the keyed lookups take the last match, so the
    // order of rows counts the other way round here.
    LoadRows(resources, t.mMix, errors);
    LoadRows(resources, t.mTargets, errors);
    return t;
}

const game::ItemBase* GameTables::Item(int32_t id) const {
    return FindLast(mItems, [&](const auto& r) { return r.ID == id; });
}
const game::ShopGoods* GameTables::Goods(int32_t shopType, int32_t index) const {
    return FindLast(mGoods, [&](const auto& r) { return r.ShopType == shopType && r.Index == index; });
}
// OnItemStrengthen also asks for level + 1 and takes null as the sign that the item is at its top
// level.
const game::EquipAttrib* GameTables::Equip(int32_t itemId, int32_t level) const {
    return FindLast(mEquip, [&](const auto& r) { return r.ID == itemId && r.Level == level; });
}
const game::TaskBase* GameTables::Task(int32_t id) const {
    return FindLast(mTasks, [&](const auto& r) { return r.ID == id; });
}
const game::LoginBonus* GameTables::LoginDay(int32_t day) const {
    return FindLast(mLoginDays, [&](const auto& r) { return r.Day == day; });
}
const game::LoginCumulative* GameTables::CumulativeDay(int32_t day) const {
    return FindLast(mCumulativeDays, [&](const auto& r) { return r.Day == day; });
}
const game::LevelSetup* GameTables::Level(int32_t id) const {
    return FindLast(mLevels, [&](const auto& r) { return r.ID == id; });
}
const game::LootBoxBase* GameTables::LootBox(int32_t id) const {
    return FindLast(mLootBoxes, [&](const auto& r) { return r.ID == id; });
}

// Only existence is asked, so duplicate rows make no difference and the direction of the search
// does not matter.
bool GameTables::HasTarget(int32_t level, int32_t order) const {
    return std::any_of(mTargets.begin(), mTargets.end(),
                       [&](const game::InstanceTarget& t) { return t.ID == level && t.Order == order; });
}

}  // namespace tumbleroo::server
