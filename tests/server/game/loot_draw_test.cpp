// [server][game] The loot draw: every roll lands on the row whose run of weights holds it.
#include <gtest/gtest.h>

#include "server/game/LootDraw.h"

namespace tumbleroo::server {
namespace {

game::LootBoxBase Row(int32_t id, int32_t weight) {
    game::LootBoxBase row;
    row.ID = id;
    row.Weight = weight;
    return row;
}

TEST(LootDraw, EveryRollFallsOnItsRow) {
    // Weights 3, 0, 2, -4 (counts as 0) and a last row of weight 1.
    const std::vector<game::LootBoxBase> rows = {Row(1, 3), Row(2, 0), Row(3, 2), Row(4, -4), Row(5, 1)};
    ASSERT_EQ(TotalLootWeight(rows), 6);
    const std::vector<int32_t> expected = {1, 1, 1, 3, 3, 5};
    for (int64_t roll = 0; roll < 6; ++roll) {
        const game::LootBoxBase* drawn = DrawLoot(rows, roll);
        ASSERT_NE(drawn, nullptr) << roll;
        EXPECT_EQ(drawn->ID, expected[static_cast<size_t>(roll)]) << "roll " << roll;
    }
    EXPECT_EQ(DrawLoot(rows, 6), nullptr);
}

}  // namespace
}  // namespace tumbleroo::server
