// Table load as the client does it once per table and run: un-key, inflate, decode, index. The tables
// are the size of a full game's largest ones (every skill at every level, every item at every upgrade
// level), packed by the content pipeline's own writer.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/proto/Codec.h"
#include "src/data/AllTables.h"
#include "src/data/TableFile.h"
#include "tools/content/tables/TableFileWriter.h"

namespace {

// Builds one row per skill and level, grouped by id with levels rising from 1. With 400 skills and
// 5 levels that is 2000 rows, ids 3000 to 3399. BM_SkillLookup depends on these ranges.
std::vector<std::uint8_t> SkillFile(int skills, int levels) {
    game::TableItemArray<game::SkillBase> array;
    for (int id = 0; id < skills; ++id)
        for (int level = 1; level <= levels; ++level) {
            game::SkillBase row;
            row.ID = 3000 + id;
            row.Type = 1 + id % 3;
            row.Level = level;
            row.Name = "技能" + std::to_string(id);
            row.Icon = "Skill_" + std::to_string(3000 + id);
            row.Desc = "每级提升伤害与射程，持续一段时间。";
            // Falls from 9 at level 1 to 5 at level 5; it stays positive only for fewer than 10
            // levels.
            row.CD = 10 - level;
            row.Random = 10;
            row.Damage = 10 * level;
            row.RangeBonus = 50 * level;
            row.MoveSpeed = -100;
            row.Vision = level;
            array.Items.push_back(row);
        }
    std::string file = tumbleroo::content::PackTableFile(engine::proto::Encode(array), 0x5a);
    return {file.begin(), file.end()};
}

// Same layout as SkillFile, with ids from 5000: 300 items at 10 levels make 3000 rows. Level 3,
// for example, gets Coefficient 160, HPMax 150 and a price of 1500.
std::vector<std::uint8_t> EquipFile(int items, int levels) {
    game::TableItemArray<game::EquipAttrib> array;
    for (int id = 0; id < items; ++id)
        for (int level = 1; level <= levels; ++level) {
            game::EquipAttrib row;
            row.ID = 5000 + id;
            row.Level = level;
            row.Name = "装备" + std::to_string(id) + " +" + std::to_string(level);
            row.Coefficient = 100 + level * 20;
            row.Damage = 20 + level;
            row.HPMax = 50 * level;
            row.Clip = 12;
            // Each row allocates its own price object, so no two rows share one.
            row.StrengthenPrice =
                std::make_shared<game::EquipAttrib::Coster>(game::EquipAttrib::Coster{1, 500 * level});
            row.StrengthenCount = level;
            array.Items.push_back(row);
        }
    std::string file = tumbleroo::content::PackTableFile(engine::proto::Encode(array), 0x21);
    return {file.begin(), file.end()};
}

// Every iteration makes a fresh world, so the manager has to load its table again rather than
// reuse the last one. Creating and destroying the world is therefore timed too.
template <class Manager>
void LoadTable(benchmark::State& state, const std::vector<std::uint8_t>& file) {
    std::size_t rows = 0;
    for (auto _ : state) {
        engine::World world;
        engine::World::Scope scope(world);
        // Has to be set before Instance() asks for the table. The name is ignored and the file's
        // bytes are copied into each result, a copy that is part of the timing.
        world.Get<game::TableBundle>().Find = [&](const std::string&) { return std::optional(file); };
        rows = Manager::Instance().GetAllItem().size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = static_cast<double>(rows);
    // Counts the packed size, so the rate is in file bytes, not decoded ones.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}

void BM_LoadSkillBase(benchmark::State& state) {
    // Static, so packing happens once even if the library calls this function repeatedly. It keeps
    // the size of the first call, which suits the single Arg registered below.
    static const auto file = SkillFile(static_cast<int>(state.range(0)), 5);
    LoadTable<game::SkillBaseManager>(state, file);
}
BENCHMARK(BM_LoadSkillBase)->Arg(400);

void BM_LoadEquipAttrib(benchmark::State& state) {
    static const auto file = EquipFile(static_cast<int>(state.range(0)), 10);
    LoadTable<game::EquipAttribManager>(state, file);
}
BENCHMARK(BM_LoadEquipAttrib)->Arg(300);

// The combat code asks for skill rows by (id, level) on every hit.
void BM_SkillLookup(benchmark::State& state) {
    // The lambda below holds this by reference, so it must outlive the world.
    const auto file = SkillFile(400, 5);
    engine::World world;
    engine::World::Scope scope(world);
    world.Get<game::TableBundle>().Find = [&](const std::string&) { return std::optional(file); };
    const auto& skills = game::SkillBaseManager::Instance();
    int id = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(skills.GetItem(3000 + id, 1 + id % 5));
        // 7 and 400 share no factor, so the walk visits all 400 ids before repeating. Levels
        // follow as 1 + id % 5, so ids 0, 7, 14 ask for levels 1, 3, 5, and every key exists in
        // the file.
        id = (id + 7) % 400;
    }
}
BENCHMARK(BM_SkillLookup);

}  // namespace

BENCHMARK_MAIN();
