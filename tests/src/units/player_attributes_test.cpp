// A hero's attributes from its level row, its worn items, the weapon in hand and its skills: the
// main block times the per-mille bonus block for the multiplied attributes, plus it for the others.
#include <string>

#include <gtest/gtest.h>

#include "src/combat/AttribHelper.h"
#include "src/combat/BuffManager.h"
#include "src/core/pools/PoolPrefabHelper.h"
#include "src/data/ItemTables.h"
#include "src/records/PlayerData.h"
#include "src/records/rows/EquipAttrib.h"
#include "src/records/rows/ItemArray.h"
#include "src/records/rows/PlayerAttrib.h"
#include "src/units/Player.h"
#include "src/units/WeaponBase.h"
#include "tests/src/units/UnitFixture.h"
#include "tools/content/tables/TableFileWriter.h"

namespace {

using game::EPA;
using game::ObscuredPlayerAttrib;
using game::Player;

// Multiplied attributes give main x (1000 + bonus) / 1000: 1300 with 500 is 1950, and 5000 with
// -200 is 4000. The others are plain sums, such as 20 + 5 for the defense.
TEST(PlayerAttribs, TheBlocksCombineByMultiplyingOrAdding) {
    // An empty member name matches none of the blocks' members, so they all keep their filler
    // values 7 and 3; the result must still be 0 for attributes no block holds.
    struct Case {
        EPA idx;
        const char* member;
        int main, bonus, value;
    };
    const Case cases[] = {
        {EPA::HP_MAX, "HPMax", 1300, 500, 1950},
        {EPA::DAMAGE, "Damage", 150, 50, 157},  // 7.5 truncated
        {EPA::DAMAGE, "Damage", -7, 500, -10},  // toward zero: -3.5 is -3
        {EPA::MOVE_SPEED, "MoveSpeed", 5000, -200, 4000},
        {EPA::SCALE, "Scale", 1000, 0, 1000},
        {EPA::RANGE_BONUS, "RangeBonus", 2000000, 1000, 4000000},  // the product needs 64 bits
        {EPA::DEFENSE, "Defense", 20, 5, 25},
        {EPA::DODGE, "Dodge", 0, 50, 50},
        {EPA::CLIP_MAX, "ClipMax", 500, 500, 1000},
        {EPA::VISION, "Vision", 3, -1, 2},
        {EPA::SKILL, "", 9, 9, 0},
        {EPA::GOD, "", 9, 9, 0},
        {static_cast<EPA>(99), "", 9, 9, 0},
    };
    for (const Case& c : cases) {
        // Every other member holds a value of its own, so a wrong member shows.
        ObscuredPlayerAttrib main, bonus;
        for (std::string_view member : game::AttribHelper::AttribNames) {
            game::AttribHelper::SetAttribValue(&main, member, member == c.member ? c.main : 7);
            game::AttribHelper::SetAttribValue(&bonus, member, member == c.member ? c.bonus : 3);
        }
        EXPECT_EQ(Player::Combine(main, bonus, c.idx), c.value) << static_cast<int>(c.idx);
    }
}

// Defense, move speed and scale are the same at each level, so a change of level shows in hit
// points and damage alone.
game::PlayerAttrib Level(int level, int hp, int damage) {
    game::PlayerAttrib row;
    row.ID = 1001;
    row.Level = level;
    row.HPMax = hp;
    row.Damage = damage;
    row.Defense = 20;
    row.MoveSpeed = 5000;
    row.Scale = 1000;
    return row;
}

// The meaning of the numbers depends on the item: the hero item and the weapon add to the main
// block, while the body and the pet fill the per-mille bonus block.
game::EquipAttrib Equip(int id, int level, int hp, int damage, int defense, int moveSpeed) {
    game::EquipAttrib row;
    row.ID = id;
    row.Level = level;
    row.HPMax = hp;
    row.Damage = damage;
    row.Defense = defense;
    row.MoveSpeed = moveSpeed;
    row.Coefficient = 100;
    row.Clip = 12;
    return row;
}

// Encodes the rows as one array and packs it as a table file, so the test's rows are read through
// the game's own table loading.
template <class T>
std::string Table(const std::vector<T>& rows) {
    return tumbleroo::content::PackTableFile(engine::proto::Encode(game::TableItemArray<T>{rows}), 1);
}

class PlayerAttributes : public tumbleroo::test::UnitFixture {
protected:
    // The order matters: both tables are written before the resources are mounted, and the pools
    // exist before the hero and the weapon it will be given.
    void SetUp() override {
        Write("resources/PlayerAttrib.bytes",
              Table<game::PlayerAttrib>({Level(1, 1000, 100), Level(2, 1200, 120)}));
        Write("resources/EquipAttrib.bytes",
              Table<game::EquipAttrib>({
                  Equip(1001, 1, 100, 0, 0, 0),  // the hero item
                  Equip(1001, 3, 300, 30, 0, 0),
                  Equip(6001, 1, 500, 0, 5, 0),  // the body: per mille
                  Equip(4000, 2, 250, 0, 0, 100),
                  Equip(5001, 1, 0, 20, 0, 0),  // the weapon, at level 1 whatever its item's level
                  Equip(5001, 3, 0, 999, 0, 0),
              }));
        Mount();
        Make("Core/Pools");
        hero = &Make("Hero_1001");
    }
    // The cast is unchecked, so the prefab made in SetUp must carry a Player.
    Player& Hero() { return static_cast<Player&>(UnitOf(*hero)); }
    // A worn item of that row and level.
    static void Wear(game::PlayerData& data, int baseId, int level) {
        auto item = data.Packages->BackPack->AddItem(baseId, 1);
        // Being in the backpack is not enough to count; this mark makes the item a worn one.
        item->Attrib->Equiped = 1;
        item->Attrib->Level = level;
    }

    engine::GameObject* hero = nullptr;
};

// One hero goes through all the cases, so each case first clears the weapon and skills of the one
// before and then gives it fresh player data.
TEST_F(PlayerAttributes, LevelRowItemsWeaponAndSkillsMakeTheValues) {
    struct Skill {
        int id, level;
    };
    // The numbers for hero item, body and pet are item levels, which choose the row in the table;
    // 0 means not worn.
    struct Case {
        const char* what;
        int level, heroItem, body, pet;
        bool weapon;
        std::vector<Skill> skills;
        int hp, damage, defense, moveSpeed, dodge;
    };
    // The fullest case adds up like this: hit points (1000 + 300) x (1000 + 500 + 250) / 1000 =
    // 2275, damage (100 + 30 + 20) x 1050 / 1000 = 157 after truncation, move speed 5000 x (1000 +
    // 100 + 300) / 1000 = 7000. In the last case skill 3000 at level 2 gives 100 per mille: 120
    // becomes 132.
    const Case cases[] = {
        {"the level row", 1, 0, 0, 0, false, {}, 1000, 100, 20, 5000, 0},
        {"the next level", 2, 0, 0, 0, false, {}, 1200, 120, 20, 5000, 0},
        {"a hero item of level 3", 1, 3, 0, 0, false, {}, 1300, 130, 20, 5000, 0},
        {"and the weapon in hand", 1, 3, 0, 0, true, {}, 1300, 150, 20, 5000, 0},
        {"and a body", 1, 3, 1, 0, true, {}, 1950, 150, 25, 5000, 0},
        {"and a pet", 1, 3, 1, 2, true, {}, 2275, 150, 25, 5500, 0},
        // 3000: damage 50 per mille; 3009: dodge 50; 3010 at level 1: move speed 300 per mille.
        {"and skills", 1, 3, 1, 2, true, {{3000, 1}, {3009, 1}, {3010, 1}}, 2275, 157, 25, 7000, 50},
        {"skills alone", 2, 0, 0, 0, false, {{3000, 2}}, 1200, 132, 20, 5000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Player& player = Hero();
        // The old weapon goes back to its pool while the hero still points to it; only then is the
        // pointer cleared, or the object could no longer be reached from here.
        if (player.MainWeapon()) game::PoolPrefabHelper::DespawnPrefab(player.MainWeapon()->transform());
        player.MainWeapon(nullptr);
        auto data = std::make_shared<game::PlayerData>();
        if (c.heroItem) Wear(*data, 1001, c.heroItem);
        if (c.body) Wear(*data, 6001, c.body);
        if (c.pet) Wear(*data, 4000, c.pet);
        player.SkillPackage().Items.clear();
        for (const Skill& s : c.skills) player.SkillPackage().Items[s.id] = game::SkillItem(s.id, s.level);
        // The level is in place before the player data is given, so that the heal to full uses the
        // maximum of this level's row.
        player.UnitInfo()->Level = c.level;
        player.PlayerData(data);
        // Armed after the heal. The weapon's row has 0 hit points, so the maximum does not move
        // and current health still equals it below.
        if (c.weapon) ASSERT_TRUE(player.SetWeapon(game::ItemBaseManager::Instance().GetItem(5001)));
        EXPECT_EQ(player.GetAttrib(EPA::HP_MAX), c.hp);
        EXPECT_EQ(player.GetAttrib(EPA::DAMAGE), c.damage);
        EXPECT_EQ(player.GetAttrib(EPA::DEFENSE), c.defense);
        EXPECT_EQ(player.GetAttrib(EPA::MOVE_SPEED), c.moveSpeed);
        EXPECT_EQ(player.GetAttrib(EPA::DODGE), c.dodge);
        EXPECT_EQ(player.GetAttrib(EPA::HP_CURRENT), c.hp) << "new player data heals to full";
    }
}

// From 1000 of the level row and 100 of the item, only the item's 100 may remain at level 9.
// Damage falls to 0 because the hero item's level 1 row has none.
TEST_F(PlayerAttributes, ALevelWithoutARowKeepsOnlyTheEquipment) {
    Player& player = Hero();
    auto data = std::make_shared<game::PlayerData>();
    Wear(*data, 1001, 1);
    player.PlayerData(data);
    ASSERT_EQ(player.GetAttrib(EPA::HP_MAX), 1100);
    // Capturing starts before the level changes, since that change writes the message looked for
    // below.
    world.CaptureLog(true);
    player.SetLevel(9);
    EXPECT_EQ(player.GetAttrib(EPA::HP_MAX), 100) << "not the last level's 1100 with the item again";
    EXPECT_EQ(player.GetAttrib(EPA::DAMAGE), 0);
    EXPECT_TRUE(world.LogContains("Player: 找不到表格数据PlayerAttrib[1001,9]"));
}

TEST_F(PlayerAttributes, TheValuesPassThroughTheBuffs) {
    Player& player = Hero();
    player.BuffManager()->Apply(EPA::DAMAGE, 1000, 5);
    player.BuffManager()->Apply(EPA::SKILL, 0, 3011);
    // The level row's 100 is doubled by 1000 per mille and then gets the flat 5. Adding first
    // would give 210.
    EXPECT_EQ(player.GetAttrib(EPA::DAMAGE), 205);
    EXPECT_EQ(player.GetAttrib(EPA::SKILL), 3011) << "no block holds it: the buffs' value of 0";
}

}  // namespace
