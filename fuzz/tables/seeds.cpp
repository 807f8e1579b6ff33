// The built-in seeds: small valid table files of each fuzzed row class, with and without a key byte,
// and one with a repeated key.
#include <string>
#include <utility>
#include <vector>

#include "engine/proto/Codec.h"
#include "src/data/AllTables.h"
#include "tools/content/tables/TableFileWriter.h"

namespace {

template <class T>
std::string Seed(char selector, std::vector<T> rows, std::uint8_t key) {
    game::TableItemArray<T> array{std::move(rows)};
    return std::string(1, selector) + tumbleroo::content::PackTableFile(engine::proto::Encode(array), key);
}

}  // namespace

std::vector<std::pair<std::string, std::string>> TableFuzzSeeds() {
    using namespace game;
    LevelSetup level;
    level.ID = 6001;
    level.Type = 8;
    level.Scene = "Battle_PvE_01";
    level.Musics = {"PvE_01"};
    level.WinReward = {{1, 1, 300}, {2, 4000, 1}};
    SkillBase skill;
    skill.ID = 3000;
    skill.Level = -1;  // a negative low half borrows from the high half of the key
    skill.Damage = -50;
    ItemBase item;
    item.ID = 5001;
    item.Decomposition = std::make_shared<ItemBase::Coster>(ItemBase::Coster{1, 100});
    ShopGoods goods;
    goods.ShopType = 2002;
    goods.Index = 1;
    goods.Price = std::make_shared<ShopGoods::Coster>(ShopGoods::Coster{2, 150});
    MixBase mix;
    mix.ID = 1;
    mix.ActiveRewards = {{1, 2, 20}};
    mix.StartTime = "12:00:00";
    return {
        {"level-keyed", Seed<LevelSetup>('\0', {level, level}, 0x3c)},
        {"skill-plain", Seed<SkillBase>('\1', {skill}, 0)},
        {"item-keyed", Seed<ItemBase>('\2', {item}, 0x81)},
        {"shop-keyed", Seed<ShopGoods>('\3', {goods, goods}, 0x11)},
        {"equip-empty", Seed<EquipAttrib>('\4', {}, 0x22)},
        {"mix-keyed", Seed<MixBase>('\5', {mix}, 0xff)},
    };
}
