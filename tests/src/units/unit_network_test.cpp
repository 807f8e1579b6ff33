// Heroes made over the realtime service: the same template is this client's hero where it owns
// the view and a remote hero elsewhere, and the owner records who hurt its hero by the attacker's
// view.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/net/NetworkView.h"
#include "src/units/Unit.h"
#include "src/units/UnitInfo.h"
#include "src/units/UnitManager.h"
#include "tests/src/units/RoomFixture.h"

namespace {

using game::EUnitType;

class UnitsInARoom : public tumbleroo::test::RoomFixture {
protected:
    UnitsInARoom() : RoomFixture(3) {}

    int32_t MakeHero(std::size_t i, const std::string& name) { return MakeUnit(i, name); }
    game::Unit& UnitOf(std::size_t client, int32_t viewId) { return *InfoOf(client, viewId).Unit; }
};

TEST_F(UnitsInARoom, AHeroIsTheLocalPlayerOnlyWhereItsViewIsOwned) {
    ASSERT_TRUE(cluster.AllInRoom("r"));
    const int32_t hero = MakeHero(1, "Hero_1001");
    EXPECT_EQ(InfoOf(1, hero).UnitType, EUnitType::LOCAL_PLAYER);
    for (std::size_t other : {0u, 2u}) {
        EXPECT_EQ(InfoOf(other, hero).UnitType, EUnitType::OTHER_PLAYER) << other;
        cluster.In(other, [&] { EXPECT_EQ(game::UnitManager::Instance().LocalPlayer(), nullptr); });
        EXPECT_FALSE(UnitOf(other, hero).IsMine());
    }
    cluster.In(1, [&] {
        EXPECT_EQ(game::UnitManager::Instance().LocalPlayer().get(), &UnitOf(1, hero));
        EXPECT_EQ(game::UnitManager::Instance().UnitInfos().size(), 1u);
    });
    EXPECT_TRUE(UnitOf(1, hero).IsMine());
}

TEST_F(UnitsInARoom, TheOwnerRecordsTheAttackerAndTheAssister) {
    ASSERT_TRUE(cluster.AllInRoom("r"));
    const int32_t mine = MakeHero(1, "Hero_1001");
    const int32_t second = MakeHero(2, "Hero_1002");
    const int32_t third = MakeHero(0, "Hero_1003");
    cluster.In(1, [&] {
        game::Unit& hurt = UnitOf(1, mine);
        game::Unit* b = &UnitOf(1, second);
        game::Unit* c = &UnitOf(1, third);
        struct Step {
            int id;
            game::Unit *attacker, *assister;
            bool bombing;
        };
        const Step steps[] = {
            {second, b, nullptr, false},  // the first attacker
            {second, b, nullptr, false},  // the same again keeps no assister
            {third, c, b, false},         // another one: the previous becomes the assister
            {-1, nullptr, b, true},       // the air raid: no attacker, the assister stays
            {3, nullptr, b, false},       // an actor number is no view: nobody
            {999999, nullptr, b, false},  // a view no registered unit has
        };
        for (const Step& s : steps) {
            hurt.CheckAttacker(s.id);
            EXPECT_EQ(hurt.AttackerUnit().get(), s.attacker) << s.id;
            EXPECT_EQ(hurt.AssistsUnit().get(), s.assister) << s.id;
            EXPECT_EQ(hurt.IsBombing, s.bombing) << s.id;
        }
        hurt.OnRevive();
        EXPECT_EQ(hurt.AttackerUnit(), nullptr);
        EXPECT_EQ(hurt.AssistsUnit(), nullptr);
    });
}

TEST_F(UnitsInARoom, OnlyTheOwnerRemovesAUnitFromTheRoom) {
    ASSERT_TRUE(cluster.AllInRoom("r"));
    const int32_t hero = MakeHero(1, "Hero_1004");
    cluster.In(0, [&] { UnitOf(0, hero).DestroyOnNetwork(); });
    cluster.RunFrames(20);
    EXPECT_NE(cluster.Net(0).FindView(hero), nullptr) << "not this client's to remove";
    cluster.In(1, [&] { UnitOf(1, hero).DestroyOnNetwork(); });
    EXPECT_TRUE(cluster.RunUntil([&] {
        for (std::size_t k = 0; k < cluster.Size(); ++k)
            if (cluster.Net(k).FindView(hero)) return false;
        return true;
    }));
    cluster.In(0, [&] { EXPECT_TRUE(game::UnitManager::Instance().UnitInfos().empty()); });
}

}  // namespace
