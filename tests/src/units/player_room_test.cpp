// Heroes in a battle room: every client dresses and arms each hero from what the room holds for
// its owner, follows its weapon changes, and a player who comes back finds its own weapon.
#include <functional>

#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/Rigidbody.h"
#include "engine/proto/Codec.h"
#include "engine/render/Renderer.h"
#include "src/modes/GameLevel.h"
#include "src/net/session/RoomKeys.h"
#include "src/records/PlayerData.h"
#include "src/records/rows/ItemBase.h"
#include "src/units/EquipSlot.h"
#include "src/units/Player.h"
#include "src/units/UnitInfo.h"
#include "src/units/WeaponBase.h"
#include "tests/src/units/RoomFixture.h"

namespace {

using game::Player;

// Gives 0 both for no weapon and for a weapon without an item row, so a missing weapon fails a
// comparison instead of crashing the test.
int RowID(const game::WeaponBase* weapon) {
    return weapon && weapon->ItemBase() ? weapon->ItemBase()->ID : 0;
}

// Wraps an encoded record as the byte value that a room property holds.
engine::net::Value Bytes(const std::string& encoded) {
    return engine::net::Value(engine::net::Bytes(encoded.begin(), encoded.end()));
}

// A battle room of two clients. A test usually publishes a player's properties, makes its hero on
// the owner's client and then compares the copies on both clients.
class HeroesInARoom : public tumbleroo::test::RoomFixture {
protected:
    // Each client is a world of its own, so each needs its own pools and GameLevel, and both are
    // there before any hero is made.
    HeroesInARoom() : RoomFixture(2) {
        for (std::size_t i = 0; i < cluster.Size(); ++i)
            cluster.In(i, [&] {
                auto& resources = cluster.World(i).Get<engine::Resources>();
                engine::Instantiate(*resources.Load<engine::ObjectTemplate>("Core/Pools"));
                engine::GameObject::Create("Level").AddComponent<game::GameLevel>();
            });
    }

    // What client i's player publishes before its hero appears: its account record with the items
    // worn, its level and its weapon in hand (none for 0).
    void Publish(std::size_t i, std::vector<int> worn, int level, int weapon) {
        // The nickname starts each property key, so the records of several players can lie side by
        // side in one room's table.
        const std::string nick = cluster.Client(i).Nickname();
        cluster.In(i, [&] {
            game::PlayerData data;
            data.Attrib->Name = nick;
            for (int id : worn) data.Packages->BackPack->AddItem(id, 1)->Attrib->Equiped = 1;
            engine::net::PropertyTable properties{
                {nick + game::RoomKeys::PlayerData, Bytes(engine::proto::Encode(data))},
                {nick + Player::kLevelKey, engine::net::Value(int32_t{level})}};
            // Without a weapon the key is left out altogether, not set to 0; the hero then holds
            // its default weapon.
            if (weapon) properties[nick + Player::kWeaponIDKey] = engine::net::Value(int32_t{weapon});
            cluster.Client(i).SetRoomProperties(properties);
        });
        // Waits until both clients see the level key. The properties are set in one call, so the
        // level serves as the sign for the others. A hero made earlier could be dressed from an
        // incomplete room.
        ASSERT_TRUE(cluster.RunUntil([&] {
            for (std::size_t k = 0; k < cluster.Size(); ++k) {
                const engine::net::Room* room = cluster.Client(k).CurrentRoom();
                if (!room || !room->properties.contains(nick + Player::kLevelKey)) return false;
            }
            return true;
        }));
    }
    // Client i's hero, once every client has its copy armed and dressed.
    int32_t MakeHero(std::size_t i, const std::string& name) {
        // A hero is ready on a client once it has its main weapon and EquipIdle reports its
        // dressing done. The condition is asked of each client's own copy.
        const int32_t id = MakeUnit(i, name, [&](std::size_t k, int32_t view) {
            return HeroOf(k, view).MainWeapon() && HeroOf(k, view).EquipIdle();
        });
        cluster.RunFrames(2);
        return id;
    }
    // The cast is unchecked: the view has to belong to a hero already present on that client.
    Player& HeroOf(std::size_t client, int32_t viewId) {
        return static_cast<Player&>(*InfoOf(client, viewId).Unit);
    }
    // The model placed in the hero's slot or under its root, by name.
    static bool Wears(Player& hero, const std::string& model) {
        // A replaced model may still hang in the hierarchy while it is being destroyed, so it does
        // not count as worn.
        for (engine::Transform* t : hero.SceneObject()->GetComponentsInChildren<engine::Transform>(true))
            if (t->gameObject().name() == model && !t->gameObject().IsDestroying()) return true;
        return false;
    }
};

// The first hero has a worn skin, a cloak and a chosen weapon, the second nothing published but
// its level, so one pass covers both the published look and the defaults.
TEST_F(HeroesInARoom, EachClientSeesTheOthersHeroWithItsWeaponSkinAndCloak) {
    ASSERT_TRUE(cluster.AllInRoom("r"));
    Publish(0, {6002, 7001}, 3, 5003);
    Publish(1, {}, 1, 0);
    const int32_t first = MakeHero(0, "Hero_1001");
    const int32_t second = MakeHero(1, "Hero_1002");
    for (std::size_t k = 0; k < cluster.Size(); ++k) {
        SCOPED_TRACE(k);
        Player& a = HeroOf(k, first);
        EXPECT_EQ(RowID(a.MainWeapon()), 5001) << "the hero's default weapon comes first";
        EXPECT_EQ(RowID(a.CurrentWeapon()), 5003) << "then the one in hand";
        EXPECT_EQ(a.UnitInfo()->Level, 3);
        EXPECT_TRUE(Wears(a, "Skin_6002"));
        EXPECT_FALSE(Wears(a, "Skin_6001")) << "the worn skin takes the default's place";
        EXPECT_TRUE(Wears(a, "Cloak_7001"));
        ASSERT_TRUE(a.PlayerData());
        // The name is client 0's nickname, which Publish put into the record; finding it on both
        // clients shows that the record came through the room.
        EXPECT_EQ(a.PlayerData()->Attrib->Name, "w0");

        Player& b = HeroOf(k, second);
        EXPECT_EQ(RowID(b.CurrentWeapon()), 5002) << "hero 1002's default weapon";
        EXPECT_TRUE(Wears(b, "Skin_6002")) << "its default look";
        EXPECT_FALSE(Wears(b, "Cloak_7001"));
        EXPECT_EQ(a.IsMine(), k == 0);
        EXPECT_EQ(a.Rigidbody()->isKinematic(), k != 0) << "only the owner's copy is moved by physics";
    }

    // The message goes to the others only, so client 1's copy is the one to change. The new weapon
    // replaces 5003 as the sub weapon, and the default 5001 stays the main one.
    cluster.In(0, [&] {
        cluster.Net(0).FindView(first)->RPC("RPCWeapon", engine::net::RpcTarget::Others,
                                            {engine::Variant(5002)});
    });
    ASSERT_TRUE(cluster.RunUntil([&] { return RowID(HeroOf(1, first).CurrentWeapon()) == 5002; }));
    EXPECT_EQ(RowID(HeroOf(1, first).SubWeapon()), 5002);
    EXPECT_EQ(RowID(HeroOf(1, first).MainWeapon()), 5001);
}

// Client 0 stays behind and keeps the room alive with its properties. Nothing is published again
// after the return, so the level and weapon found at the end can only be those stored before
// leaving.
TEST_F(HeroesInARoom, APlayerWhoComesBackHoldsItsOwnWeapon) {
    ASSERT_TRUE(cluster.AllInRoom("r"));
    Publish(1, {}, 2, 5003);
    MakeHero(1, "Hero_1004");
    cluster.In(1, [&] { cluster.Client(1).LeaveRoom(); });
    ASSERT_TRUE(cluster.RunUntil([&] { return !cluster.Client(1).InRoom(); }));
    // Being out of the room is not yet enough to join again: the client must first be back in the
    // ConnectedToMaster state.
    ASSERT_TRUE(cluster.RunUntil(
        [&] { return cluster.Client(1).State() == engine::net::ClientState::ConnectedToMaster; }));
    cluster.In(1, [&] { cluster.Client(1).JoinRoom("r"); });
    ASSERT_TRUE(cluster.RunUntil([&] { return cluster.Client(1).InRoom(); }));

    // The returning player gets a new hero object with a new view id, so the checks use this id
    // and not the former one.
    const int32_t back = MakeHero(1, "Hero_1004");
    for (std::size_t k = 0; k < cluster.Size(); ++k) {
        EXPECT_EQ(RowID(HeroOf(k, back).CurrentWeapon()), 5003) << k;
        EXPECT_EQ(RowID(HeroOf(k, back).MainWeapon()), 5001) << k;
        EXPECT_EQ(HeroOf(k, back).UnitInfo()->Level, 2) << k;
    }
}

// Both clients can resolve the same hit, yet it may cost health once. A hero's hit counts where
// the attacking hero is owned, a monster's where the victim is owned.
TEST_F(HeroesInARoom, AHitCountsOnceOnTheClientThatOwnsTheVictim) {
    ASSERT_TRUE(cluster.AllInRoom("r"));
    const int32_t a = MakeHero(0, "Hero_1001");
    const int32_t b = MakeHero(1, "Hero_1002");
    // Each client's own copy of a monster.
    std::vector<std::shared_ptr<game::Unit>> monsters;
    // The monsters are instantiated locally, not over the network, so no client owns them for the
    // others. The index in the vector is the client's index.
    for (std::size_t k = 0; k < cluster.Size(); ++k)
        cluster.In(k, [&] {
            auto monster =
                cluster.World(k).Get<engine::Resources>().Load<engine::ObjectTemplate>("Monster_2001");
            monsters.push_back(engine::Instantiate(*monster)->GetComponent<game::UnitInfo>()->Unit);
        });
    // Health is read on client 1, hero B's owner, whose copy is the one that decides.
    const auto hp = [&](std::size_t k) { return HeroOf(k, b).GetAttrib(game::EPA::HP_CURRENT); };
    const int full = hp(1);
    struct Hit {
        const char* what;
        std::size_t resolvedOn;
        // The attacker is looked up for the client that resolves the hit, because a unit of one
        // world must not be handed to another.
        std::function<game::Unit*(std::size_t)> attacker;
        int lost;
    };
    const Hit hits[] = {
        {"hero A on A's client", 0, [&](std::size_t k) { return &HeroOf(k, a); }, 100},
        {"hero A, seen on B's client", 1, [&](std::size_t k) { return &HeroOf(k, a); }, 0},
        {"a monster, on A's client", 0, [&](std::size_t k) { return monsters[k].get(); }, 0},
        {"a monster, on B's own client", 1, [&](std::size_t k) { return monsters[k].get(); }, 100},
    };
    // The hero is not healed between the hits, so the expected health is a running total: 100
    // below full after the first three hits and 200 below after the last.
    int expected = full;
    for (const Hit& hit : hits) {
        SCOPED_TRACE(hit.what);
        cluster.In(hit.resolvedOn, [&] {
            HeroOf(hit.resolvedOn, b).Hurt(hit.attacker(hit.resolvedOn), 100, game::ECombatResult::NORMAL);
        });
        // Hits that must not count leave nothing to wait for, so a fixed 20 frames give a wrong
        // loss the time to arrive.
        cluster.RunFrames(20);
        expected -= hit.lost;
        EXPECT_EQ(hp(1), expected);
    }
}

// The owner and team mates see the hero translucent whether it is in grass or invisible. An enemy
// sees nothing of it in grass unless it fired or is observed, and nothing at all while it is
// invisible, even with both of those flags set.
TEST_F(HeroesInARoom, GrassHidesAnEnemyThatWasNotSeenAndShowsTeamMatesThrough) {
    constexpr int kNormal = 1, kTranslucent = 2, kHidden = 3;
    ASSERT_TRUE(cluster.AllInRoom("r"));
    Publish(0, {}, 1, 0);  // dressed in its default look
    const int32_t a = MakeHero(0, "Hero_1001");
    const int32_t b = MakeHero(1, "Hero_1002");
    // The flags are set directly on the viewer's copy and read there in the same call, so no
    // frames run between a case and its check.
    struct Case {
        const char* what;
        std::size_t viewer;  // the client that looks at hero A
        bool grass, appeared, observed, invisible, teamMate;
        int look;
    };
    const Case cases[] = {
        {"in the open", 1, false, false, false, false, false, kNormal},
        {"an enemy in grass", 1, true, false, false, false, false, kHidden},
        {"a team mate in grass", 1, true, false, false, false, true, kTranslucent},
        {"an enemy in grass that fired", 1, true, true, false, false, false, kTranslucent},
        {"an enemy in grass that is seen", 1, true, false, true, false, false, kTranslucent},
        {"the own hero in grass", 0, true, false, false, false, false, kTranslucent},
        {"an invisible enemy in the open", 1, false, true, true, true, false, kHidden},
        {"an invisible team mate", 1, false, false, false, true, true, kTranslucent},
        {"the own invisible hero", 0, false, false, false, true, false, kTranslucent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cluster.In(c.viewer, [&] {
            Player& hero = HeroOf(c.viewer, a);
            hero.IsGrass = c.grass;
            hero.IsAppeared = c.appeared;
            hero.IsObserved = c.observed;
            // The copies live on through the cases, so a skill left from an earlier one would keep
            // the hero invisible.
            hero.SkillPackage().Items.clear();
            if (c.invisible) hero.SkillPackage().Items[3010] = game::SkillItem(3010, 1);
            // The viewer's own hero decides who is a team mate.
            Player& own = HeroOf(c.viewer, c.viewer == 0 ? a : b);
            // When the viewer owns the hero there is only one unit, and its camp is left alone.
            // Otherwise the viewer's hero changes sides, not the hero looked at: it takes A's camp
            // as a team mate and ENEMY in the other cases.
            if (&own != &hero)
                own.UnitInfo()->UnitCamp = c.teamMate ? hero.UnitInfo()->UnitCamp : game::EUnitCamp::ENEMY;
            // The look alone: the own hero, a LocalPlayer, would decide its grass flags first.
            hero.Player::RepeatingUpdate();
            // Hiding switches off the shadow as well as the skin, since a shadow left on the
            // ground would give the hero away.
            engine::GameObject& shadow = hero.SceneObject()->transform().Find("Shadow")->gameObject();
            EXPECT_EQ(shadow.activeSelf(), c.look != kHidden);
            engine::GameObject& skin = hero.SceneObject()->transform().Find("Skin_6001")->gameObject();
            EXPECT_EQ(skin.activeSelf(), c.look != kHidden);
            // Leaves this case's lambda, not the loop: a hidden skin has no colour worth checking.
            if (c.look == kHidden) return;
            const engine::Color colour =
                skin.GetComponent<engine::Renderer>()->material()->GetColor("_Color");
            // Translucent means half the alpha. The comparison can be exact, as 0.5 and 1 have
            // exact float values.
            EXPECT_EQ(colour.a, c.look == kNormal ? 1.0f : 0.5f);
        });
    }
}

}  // namespace
