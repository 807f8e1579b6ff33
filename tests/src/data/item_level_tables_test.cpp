/*
 * Checks item and level rows at three depths: the text form of their nested values, the exact
 * bytes they encode to, and lookups through the table managers. The byte checks use the protobuf
 * wire format, in which a field's tag is its number times 8 plus its wire type, written as a
 * varint. The manager tests write packed files to a temporary folder, mount it and read the rows
 * back by key.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/proto/Codec.h"
#include "src/data/AllTables.h"
#include "src/records/RoomRecords.h"
#include "tests/src/data/TableTestSupport.h"
#include "tests/support/WorldFixture.h"

namespace {

struct TextForm {
    const char* Label;
    // A function, so that ToString runs inside the test and not while the parameter list is being
    // built.
    std::function<std::string()> Make;
    const char* Expected;
};

class NestedShapeText : public ::testing::TestWithParam<TextForm> {};

TEST_P(NestedShapeText, JoinsItsValuesWithColons) {
    EXPECT_EQ(GetParam().Make(), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, NestedShapeText,
    ::testing::Values(TextForm{"Price",
                               [] {
                                   return game::ShopGoods::Coster{2, 300}.ToString();
                               },
                               "2:300"},
                      TextForm{"NegativePrice",
                               [] {
                                   return game::MixBase::Coster{1, -5}.ToString();
                               },
                               "1:-5"},
                      TextForm{"Reward",
                               [] {
                                   return game::TaskBase::Reward{2, 6001, 1}.ToString();
                               },
                               "2:6001:1"},
                      TextForm{"EmptyReward", [] { return game::LevelSetup::Reward{}.ToString(); }, "0:0:0"},
                      TextForm{"RewardKind",
                               [] {
                                   return game::LootBoxBase::RewardType{1, 2}.ToString();
                               },
                               "1:2"},
                      TextForm{"Range",
                               [] {
                                   return game::LootBoxBase::RewardNumber{5, 20}.ToString();
                               },
                               "5:20"}),
    [](const auto& info) { return std::string(info.param.Label); });

// The lobby turns table rewards into the server's Reward records by re-encoding them: the bytes of a
// row's reward list must read back as Reward, amounts and all.
TEST(ItemTables, RewardListsReadBackAsServerRewards) {
    // The two wrappers differ only in their element type. Both give the list field number 1, so
    // the bytes of one can be decoded as the other.
    struct Rewards {
        std::vector<game::LoginBonus::Reward> Items;
        static constexpr auto ProtoFields() {
            using namespace engine::proto;
            return Fields(Field<&Rewards::Items>(1));
        }
    };
    struct ServerRewards {
        std::vector<game::Reward> Items;
        static constexpr auto ProtoFields() {
            using namespace engine::proto;
            return Fields(Field<&ServerRewards::Items>(1));
        }
    };
    // The second entry has a negative amount, to show that the sign survives the trip.
    Rewards table{{{1, 2, 50}, {2, 6001, -1}}};
    ServerRewards server;
    ASSERT_TRUE(engine::proto::Decode(engine::proto::Encode(table), server));
    ASSERT_EQ(server.Items.size(), 2u);
    EXPECT_EQ(server.Items[0].SubType, 2);
    EXPECT_EQ(server.Items[0].Number, 50);
    EXPECT_EQ(server.Items[1].MainType, 2);
    EXPECT_EQ(server.Items[1].Number, -1);
}

// The last field of each row sits at its number; a shifted member would read another column.
TEST(ItemTables, TrailingFieldsSitAtTheirNumbers) {
    game::ItemBase item;
    item.SP = 1;
    // Tag 20 * 8 + 0 = 160 does not fit in seven bits, so it takes the two bytes a0 01; the last
    // byte is the value. Fields left at their defaults add nothing.
    EXPECT_EQ(engine::proto::Encode(item), std::string("\xa0\x01\x01", 3));  // 20: SP
    game::LevelSetup level;
    level.AssistsReward.push_back({1, 1, 5});
    // Tag 16 * 8 + 2 = 130 gives 82 01, and 06 is the length of the nested message. Inside it, 08,
    // 10 and 18 are the tags of fields 1 to 3, with the values 1, 1 and 5.
    EXPECT_EQ(engine::proto::Encode(level), std::string("\x82\x01\x06\x08\x01\x10\x01\x18\x05", 9));  // 16
    game::MixBase mix;
    mix.StopTime = "2";
    mix.LootBoxExpend = std::make_shared<game::MixBase::Coster>(game::MixBase::Coster{2, 1});
    // 3a is 7 * 8 + 2, followed by length 4 and the price 2, 1. 6a is 13 * 8 + 2, followed by
    // length 1 and the character "2". The bytes follow field numbers, not the order of assignment
    // above.
    EXPECT_EQ(engine::proto::Encode(mix), std::string("\x3a\x04\x08\x02\x10\x01\x6a\x01\x32", 9));  // 7, 13
    game::RechargeGoldBase gold;
    gold.Gold = 3;
    // 28 is 5 * 8 + 0, followed by the value 3.
    EXPECT_EQ(engine::proto::Encode(gold), std::string("\x28\x03", 2));  // 5: Gold
}

class ItemLevelManagers : public tumbleroo::test::WorldFixture {
protected:
    // Called by each test once its files are written, not from SetUp.
    void Mount() { world.Get<engine::Resources>().Mount(folder.Root()); }
    tumbleroo::test::ContentFolder folder;
};

TEST_F(ItemLevelManagers, KeysAreThoseOfTheirTables) {
    // The three tables use different keys, zero among them, and nothing in the test tells the
    // reading side which. Shop goods are found by type and index together, so 2002 stands for two
    // rows.
    folder.WriteTable<game::ShopGoods>("ShopGoods", {{2000, 1, 1002}, {2002, 1, 4000}, {2002, 2, 4012}},
                                       0x5a);
    folder.WriteTable<game::InstanceTarget>("InstanceTarget", {{6001, 1, 1}, {6001, 3, 3}}, 7);
    folder.WriteTable<game::LoginCumulative>("LoginCumulative", {{3, "a"}, {7, "b"}}, 0);
    Mount();
    EXPECT_EQ(game::ShopGoodsManager::Instance().GetItem(2002, 2)->ItemID, 4012);
    EXPECT_EQ(game::ShopGoodsManager::Instance().GetItems(2002).Count, 2);
    EXPECT_EQ(game::InstanceTargetManager::Instance().GetItem(6001, 3)->Type, 3);
    EXPECT_EQ(game::InstanceTargetManager::Instance().GetItem(6001, 2), nullptr);  // orders may be missing
    EXPECT_EQ(game::LoginCumulativeManager::Instance().GetItem(7)->Name, "b");     // keyed by day
    // Nothing is logged, not even for the missing order 2 looked up above.
    EXPECT_TRUE(world.CapturedLog().empty());
}

}  // namespace
