// The account cache and its bags: row resolution, the searches in bag order, AddItem and the
// equipment views, over the item tables of NetTestSupport.h.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/proto/Codec.h"
#include "src/records/rows/EquipAttrib.h"
#include "src/records/rows/ItemBase.h"
#include "src/net/EquipItem.h"
#include "src/net/PlayerDataManager.h"
#include "src/records/PlayerData.h"
#include "tests/src/net/NetTestSupport.h"
#include "tests/support/WorldFixture.h"

namespace {

using namespace game;
using namespace tumbleroo::test;
using ::testing::ElementsAreArray;

// One item of a test bag. equiped is a number and not a flag: only 1 counts as equipped, as the
// case with a 2 shows.
struct Entry {
    int id, baseID, equiped;
};

class NetInventory : public WorldFixture {
protected:
    // The tables go to the current world, so this relies on the WorldFixture base, which is
    // constructed first, having made its world current.
    NetInventory() { InstallItemTables(); }

    // Builds a bag as the server would send it. The key is passed apart from the entries so that a
    // case can make it lag behind the ids.
    static Package Bag(const std::vector<Entry>& entries, int key) {
        Package bag;
        for (const Entry& e : entries) {
            auto item = std::make_shared<Item>();
            item->ID = e.id;
            item->BaseID = e.baseID;
            item->Num = 1;
            item->Attrib->Equiped = e.equiped;
            item->Attrib->Level = 1;
            bag.Items.InsertOrAssign(e.id, item);
        }
        bag.Key = key;
        // Init comes after the items are in, because it resolves the ItemBase rows of what the bag
        // holds; the searches by sub type and the equipment views need those rows.
        bag.Init();
        return bag;
    }
    // 0 stands for "no item", so no test entry may use 0 as its id.
    static int IdOf(const std::shared_ptr<Item>& item) { return item ? item->ID : 0; }
    static std::vector<int> Ids(const std::vector<std::shared_ptr<Item>>& items) {
        std::vector<int> ids;
        for (const auto& i : items) ids.push_back(i->ID);
        return ids;
    }
};

struct SearchCase {
    const char* name;
    std::vector<Entry> bag;
    int byBaseID;                // FindItemByBaseID argument
    int wantByBaseID;            // item id found, 0 none
    int bySub;                   // FindEquipItemBySub argument
    int wantBySub;               // item id found, 0 none
    std::vector<int> wantEquip;  // FindEquipItems in order
};

// GoogleTest finds PrintTo by the parameter's type and prints the case name with it; otherwise a
// failure would show the struct as raw bytes.
void PrintTo(const SearchCase& c, std::ostream* os) {
    *os << c.name;
}

class NetInventorySearch : public NetInventory, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(NetInventorySearch, WalksInBagOrderAndSkipsItemsWithoutRows) {
    const SearchCase& c = GetParam();
    world.ClearCapturedLog();
    Package bag = Bag(c.bag, 20);
    EXPECT_EQ(IdOf(bag.FindItemByBaseID(c.byBaseID)), c.wantByBaseID);
    EXPECT_EQ(IdOf(bag.FindEquipItemBySub(c.bySub)), c.wantBySub);
    EXPECT_THAT(Ids(bag.FindEquipItems()), ElementsAreArray(c.wantEquip));
    // The lookup by id needs no row, so it must find each entry, the unknown item included.
    for (const Entry& e : c.bag) EXPECT_EQ(IdOf(bag.FindItemByID(e.id)), e.id);
}

// In the first case sub 5 gives item 9, added before 3, although 3 is the lower id. In the second,
// hero 1 has equiped 2 and is passed over, so sub 5 gives 2, while the unequipped weapon is still
// found by its base id. In the third the coin has sub type 1 as well, but its main type is 2, so
// sub 1 gives the weapon.
INSTANTIATE_TEST_SUITE_P(
    Cases, NetInventorySearch,
    ::testing::Values(
        // Bag order is the order of addition, not of ids.
        SearchCase{
            "TwoEquippedHeroesGiveTheFirstAdded", {{9, kHeroB, 1}, {3, kHeroA, 1}}, kHeroA, 3, 5, 9, {9, 3}},
        SearchCase{
            "OnlyEquipedOneCounts", {{1, kHeroA, 2}, {2, kHeroB, 1}, {3, kWeapon, 0}}, kWeapon, 3, 5, 2, {2}},
        SearchCase{"NonEquipmentIsNeverEquipment", {{1, kCoin, 1}, {2, kWeapon, 1}}, kCoin, 1, 1, 2, {2}},
        SearchCase{"ItemWithoutRowFoundByIdsOnly", {{1, kUnknown, 1}, {2, kHeroA, 0}}, kUnknown, 1, 5, 0, {}},
        SearchCase{"FirstOfOneBaseID", {{4, kWeapon, 0}, {2, kWeapon, 1}}, kWeapon, 4, 1, 2, {2}},
        SearchCase{"EmptyBag", {}, kHeroA, 0, 5, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// wantKey also tells which way AddItem goes: equal to key means the amount was merged into an
// item, different means a new entry was made.
struct AddCase {
    const char* name;
    std::vector<Entry> bag;
    int key;
    int baseID, num;
    int wantId, wantNum, wantKey;
    bool wantRow;
};

void PrintTo(const AddCase& c, std::ostream* os) {
    *os << c.name;
}

class NetInventoryAdd : public NetInventory, public ::testing::WithParamInterface<AddCase> {};

TEST_P(NetInventoryAdd, MergesByBaseIDElseStoresUnderTheNextKey) {
    const AddCase& c = GetParam();
    Package bag = Bag(c.bag, c.key);
    const std::size_t before = bag.Items.size();
    auto item = bag.AddItem(c.baseID, c.num);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->ID, c.wantId);
    EXPECT_EQ(item->Num, c.wantNum);
    EXPECT_EQ(bag.Key, c.wantKey);
    EXPECT_EQ(item->ItemBase != nullptr, c.wantRow);
    // Both are the same object: AddItem returns the item the bag holds, not a copy, so changes
    // through it reach the bag.
    EXPECT_EQ(bag.FindItemByID(c.wantId), item);
    const bool added = c.wantKey != c.key;
    EXPECT_EQ(bag.Items.size(), before + (added ? 1 : 0));
    if (added) {
        EXPECT_EQ(item->Attrib->Level, 1);
        EXPECT_FALSE(item->Attrib->PlayerEquiped());
        // New entries go to the end, so the old size is the index of the added one.
        EXPECT_EQ(bag.Items.begin()[static_cast<std::ptrdiff_t>(before)].first, c.wantId);  // walks last
    }
}

// With Key 7 and coin 3 holding 1, adding 5 coins gives 6 under the same id and leaves Key at 7. A
// weapon gets id 8 and moves Key to 8. If 8 is taken already, it gets 9 and Key becomes 9.
INSTANTIATE_TEST_SUITE_P(
    Cases, NetInventoryAdd,
    ::testing::Values(AddCase{"SameBaseIDGrowsItsNum", {{3, kCoin, 0}}, 7, kCoin, 5, 3, 6, 7, true},
                      AddCase{"NewBaseIDUnderKeyPlusOne", {{3, kCoin, 0}}, 7, kWeapon, 1, 8, 1, 8, true},
                      AddCase{"UnknownRowStillStored", {}, 0, kUnknown, 2, 1, 2, 1, false},
                      // A server bag whose Key lags behind its ids must not lose the item under Key+1.
                      AddCase{"TakenNextIdIsSkipped", {{8, kCoin, 0}}, 7, kWeapon, 1, 9, 1, 9, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Key is at the largest int32, so Key plus one would overflow. AddItem returns null, adds nothing
// and logs the reason; callers must be ready for the null.
TEST_F(NetInventory, AddItemStopsAtTheEndOfTheIdRange) {
    Package bag;
    bag.Key = std::numeric_limits<std::int32_t>::max();
    EXPECT_FALSE(bag.AddItem(kCoin, 1));
    EXPECT_TRUE(bag.Items.empty());
    EXPECT_TRUE(world.LogContains("Item: 背包ID已用尽!"));
}

TEST_F(NetInventory, RemoveItemTakesTheEntryOut) {
    Package bag = Bag({{1, kCoin, 0}, {2, kWeapon, 0}}, 2);
    EXPECT_TRUE(bag.RemoveItem(1));
    // Removing an id the bag does not have gives true as well, so the result does not tell whether
    // an item was there.
    EXPECT_TRUE(bag.RemoveItem(42));
    EXPECT_FALSE(bag.FindItemByID(1));
    EXPECT_EQ(IdOf(bag.FindItemByBaseID(kWeapon)), 2);
}

// wantDamage is read only when a view is expected; -1 then means a view without an EquipAttrib
// row.
struct EquipCase {
    const char* name;
    int baseID, level;
    bool wantView;
    int wantDamage;  // of the EquipAttrib row; -1 none
};

void PrintTo(const EquipCase& c, std::ostream* os) {
    *os << c.name;
}

class NetInventoryEquip : public NetInventory, public ::testing::WithParamInterface<EquipCase> {};

TEST_P(NetInventoryEquip, ViewLooksUpTheRowOfItsLevelOnce) {
    const EquipCase& c = GetParam();
    world.ClearCapturedLog();
    Package bag = Bag({{1, c.baseID, 1}}, 1);
    auto item = bag.FindItemByID(1);
    // The level has to be set before the view is made, since the view keeps the row it found for
    // that level.
    item->Attrib->Level = c.level;
    auto view = item->ToEquipItem();
    ASSERT_EQ(view != nullptr, c.wantView);
    if (!view) return;
    EXPECT_EQ(view->Item(), item);
    EXPECT_EQ(view->ItemBase(), item->ItemBase);
    // A missing level row does not prevent the view: it exists with a null EquipAttrib, and the
    // lookup is logged. Code that uses a view must therefore check for null.
    if (c.wantDamage < 0) {
        EXPECT_EQ(view->EquipAttrib(), nullptr);
        EXPECT_TRUE(world.LogContains(
            engine::Log::Format("EquipItem: 找不到表格数据EquipAttribManager ID:{0}", c.baseID)));
        return;
    }
    ASSERT_TRUE(view->EquipAttrib());
    EXPECT_EQ(view->EquipAttrib()->Damage, c.wantDamage);
    // An upgrade later does not move an existing view; a new view reads the new level.
    item->Attrib->Level = c.level + 1;
    // In the first case the level is now 2, whose row has damage 20, yet the view still gives 10.
    EXPECT_EQ(view->EquipAttrib()->Damage, c.wantDamage);
}

INSTANTIATE_TEST_SUITE_P(Cases, NetInventoryEquip,
                         ::testing::Values(EquipCase{"WeaponLevel1", kWeapon, 1, true, 10},
                                           EquipCase{"WeaponLevel2", kWeapon, 2, true, 20},
                                           EquipCase{"MissingLevelRow", kWeapon, 7, true, -1},
                                           EquipCase{"NotEquipment", kCoin, 1, false, 0},
                                           EquipCase{"NoItemRow", kUnknown, 1, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NetInventory, ABagFromBytesSkipsEntriesWithoutItems) {
    // {1 {1: 5}} an entry with a key and no value, then {1 {1: 6, 2: {1: 6, 2: 1001, 4: {1: 1}}}}.
    const std::string bytes(
        "\x0a\x02\x08\x05"
        "\x0a\x0f\x08\x06\x12\x0b\x08\x06\x10\xe9\x07\x22\x02\x08\x01\x18\x01",
        21);
    Package bag;
    ASSERT_TRUE(engine::proto::Decode(bytes, bag));
    // The entry without a value stays in the map with a null item, so the size is 2 and each
    // search has to step over it.
    ASSERT_EQ(bag.Items.size(), 2u);
    bag.Init();
    EXPECT_FALSE(bag.FindItemByID(5));
    EXPECT_EQ(IdOf(bag.FindItemByBaseID(kHeroA)), 6);
    EXPECT_EQ(IdOf(bag.FindEquipItemBySub(5)), 6);
    // The hero merges into the decoded item 6, so no new id is taken.
    EXPECT_EQ(IdOf(bag.AddItem(kHeroA, 1)), 6);
}

TEST_F(NetInventory, CacheReplacesWholeAndIgnoresPartsBeforeLogin) {
    auto& cache = PlayerDataManager::Instance();
    EXPECT_FALSE(cache.Data());
    EXPECT_FALSE(cache.UserAttrib());
    EXPECT_FALSE(cache.BackPack());
    // Parts are patches to a cached PlayerData. With none cached there is nothing to patch, so
    // each returns false and the cache stays empty.
    EXPECT_FALSE(cache.OnUserAttrib(std::make_shared<UserAttrib>()));
    EXPECT_FALSE(cache.OnBackPack(std::make_shared<Package>()));
    EXPECT_FALSE(cache.OnPveRecords(std::make_shared<PveRecords>()));
    EXPECT_FALSE(cache.OnPlayerData(nullptr));
    EXPECT_FALSE(cache.Data());

    auto data = std::make_shared<PlayerData>();
    data->Account = "alice";
    data->Packages = nullptr;  // a hand-made record without its parts still gives readers a bag
    ASSERT_TRUE(cache.OnPlayerData(data));
    ASSERT_TRUE(cache.BackPack());
    EXPECT_FALSE(cache.OnPlayerData(nullptr));  // refused: the account stays
    EXPECT_EQ(cache.Data()->Account, "alice");

    auto bag = std::make_shared<Package>(Bag({{1, kHeroA, 1}}, 1));
    // Bag() has already resolved the row; it is cleared so that the check below shows OnBackPack
    // resolving it again.
    bag->FindItemByID(1)->ItemBase = nullptr;
    ASSERT_TRUE(cache.OnBackPack(bag));
    // The cache keeps the very bag it was given, so holders of that pointer see later changes to
    // it.
    EXPECT_EQ(cache.BackPack(), bag);
    EXPECT_TRUE(bag->FindItemByID(1)->ItemBase);  // rows resolved on arrival
    EXPECT_EQ(&PlayerDataManager::Instance(), &cache);
    cache.Clear();
    EXPECT_FALSE(cache.Data());
}

TEST(NetInventoryWorlds, EachWorldHasItsOwnCache) {
    engine::World a, b;
    {
        // Instance() goes by the current world. The braces end this scope before b's begins, so
        // the two caches are reached one after the other.
        engine::World::Scope scope(a);
        auto data = std::make_shared<PlayerData>();
        data->Account = "a";
        PlayerDataManager::Instance().OnPlayerData(data);
    }
    engine::World::Scope scope(b);
    EXPECT_FALSE(PlayerDataManager::Instance().Data());
}

}  // namespace
