// libFuzzer target: a table file from outside (the downloaded "Table" bundle). The first byte picks
// the row class, the rest is the file. Loading runs the manager's real Load through the bundle hook:
// any input must end as rows or as a logged, empty table, never as a crash or an escaped exception.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/core/World.h"
#include "src/data/AllTables.h"
#include "src/data/TableFile.h"

namespace {

template <class Manager>
void LoadOne(const std::uint8_t* data, std::size_t size) {
    engine::World world;
    engine::World::Scope scope(world);
    world.CaptureLog(true);
    std::vector<std::uint8_t> file(data, data + size);
    world.Get<game::TableBundle>().Find = [&](const std::string&) { return std::optional(file); };
    const auto& manager = Manager::Instance();
    // Every row must be found again under its own key (the later row of a repeated key).
    for (const auto& row : manager.GetAllItem()) {
        if (!manager.GetItem(manager.Key(row))) {
            std::fprintf(stderr, "a loaded row is not found under its key\n");
            std::abort();
        }
        (void)manager.GetItems(game::KeyHigh(manager.Key(row)));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    switch (data[0] % 6) {
        case 0:
            LoadOne<game::LevelSetupManager>(data + 1, size - 1);
            break;
        case 1:
            LoadOne<game::SkillBaseManager>(data + 1, size - 1);
            break;
        case 2:
            LoadOne<game::ItemBaseManager>(data + 1, size - 1);
            break;
        case 3:
            LoadOne<game::ShopGoodsManager>(data + 1, size - 1);
            break;
        case 4:
            LoadOne<game::EquipAttribManager>(data + 1, size - 1);
            break;
        default:
            LoadOne<game::MixBaseManager>(data + 1, size - 1);
            break;
    }
    return 0;
}
