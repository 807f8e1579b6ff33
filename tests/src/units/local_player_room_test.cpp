// Two clients in one room, each with its own hero: a death is told to the other client and the kill
// is credited to the hero that dealt it, never to anybody for a monster's kill or a killer who left;
// a hero hiding in grass cannot be aimed at from the other client unless it showed itself or an
// enemy stands close to it.
#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Renderer.h"
#include "src/core/ColorHelper.h"
#include "src/core/pools/PoolPrefabHelper.h"
#include "src/data/ItemTables.h"
#include "src/records/rows/ItemBase.h"
#include "src/scene/GlobalScript.h"
#include "src/units/InputHelper.h"
#include "src/units/LocalPlayer.h"
#include "src/units/UnitInfo.h"
#include "src/units/WeaponBase.h"
#include "tests/src/units/LocalPlayerFixture.h"
#include "tests/src/units/RoomFixture.h"

namespace {

constexpr std::size_t kMaster = 0;  // also owns the room's monsters
// The two indices must stay 0 and 1, since the fixture finds the other client as 1 - owner.
constexpr std::size_t kOther = 1;

// Each client has a world of its own with its own copy of every networked unit, so the tests pass
// view ids around and look the copy up on the client they ask about. Code inside cluster.In runs
// as that client. What one client decides reaches the other after some frames, which is why remote
// results are awaited with RunUntil.
class LocalPlayersInARoom : public tumbleroo::test::RoomFixture {
protected:
    LocalPlayersInARoom() : RoomFixture(2) {
        for (std::size_t i = 0; i < cluster.Size(); ++i)
            cluster.In(i, [&] {
                // Pools and ground are not networked objects, so both worlds get their own before
                // the room is joined. Arm later draws the weapon models from these pools.
                auto pools =
                    cluster.World(i).Get<engine::Resources>().Load<engine::ObjectTemplate>("Core/Pools");
                engine::Instantiate(*pools, {}, engine::Quaternion::Identity());
                tumbleroo::test::MakeGround();
            });
        EXPECT_TRUE(cluster.AllInRoom("heroes"));
    }

    // Made by client `owner` at that place (a room object when room); on both once this returns,
    // and set up on both.
    int32_t Make(std::size_t owner, const std::string& name, engine::Vector3 at, bool room = false) {
        engine::GameObject* made = cluster.In(owner, [&] {
            auto& net = cluster.Net(owner);
            // An object made with Instantiate belongs to the client that calls it, while a room
            // object belongs to the room; the monster is made the second way.
            return room ? net.InstantiateRoomObject(name, at, engine::Quaternion::Identity())
                        : net.Instantiate(name, at, engine::Quaternion::Identity());
        });
        EXPECT_NE(made, nullptr);
        const int32_t id = made ? made->GetComponent<engine::NetworkView>()->viewID() : 0;
        // The creation is complete for the test once the other client knows the same view id; the
        // five frames after it let the set-up run on both sides.
        EXPECT_TRUE(cluster.RunUntil([&] { return cluster.Net(1 - owner).FindView(id) != nullptr; }));
        cluster.RunFrames(5);
        return id;
    }
    // The view must exist on that client, since the result is dereferenced without a check. The
    // two clients give different objects for the same id.
    game::Unit& UnitOf(std::size_t client, int32_t id) {
        return *cluster.Net(client).FindView(id)->gameObject().GetComponent<game::UnitInfo>()->Unit;
    }
    // The cast succeeds for a hero this client steers, so the tests pass the client that made the
    // hero. On the other client the same id is a plain remote copy, read through UnitOf.
    game::LocalPlayer& Hero(std::size_t client, int32_t id) {
        auto* hero = dynamic_cast<game::LocalPlayer*>(&UnitOf(client, id));
        EXPECT_NE(hero, nullptr);
        return *hero;
    }
    // Sends the hit through the sender's copy of the victim. The target decides where it is
    // carried out: Others leaves the sender out, All includes it. Ten frames then give the message
    // time to arrive.
    void Hurt(std::size_t from, int32_t victim, int32_t attacker, int damage, engine::net::RpcTarget target) {
        cluster.In(from, [&] {
            cluster.Net(from).FindView(victim)->RPC("RPCHurt", target, {attacker, 0, damage});
        });
        cluster.RunFrames(10);
    }
    // A weapon in the hero's hand, as the set-up gives the default one.
    void Arm(std::size_t client, int32_t id, int itemId) {
        // Runs as the given client, because the item table, the pools and the hero's hand slot are
        // looked up in the world of that client.
        cluster.In(client, [&] {
            game::Unit& hero = UnitOf(client, id);
            const game::ItemBase* row = game::ItemBaseManager::Instance().GetItem(itemId);
            engine::Transform* model =
                game::PoolPrefabHelper::SpawnPrefab(row->Model, *hero.Transform()->Find("WeaponSlot_Hand"));
            auto* weapon = model->GetComponent<game::WeaponBase>();
            // The weapon gets its owner and its row before the hero takes it as its main weapon,
            // so it is complete when the hero first uses it.
            weapon->Owner(hero.shared_from_this());
            weapon->ItemBase(row);
            weapon->IsSelect = true;
            hero.MainWeapon(weapon);
        });
    }
};

TEST_F(LocalPlayersInARoom, AKillIsCreditedToTheKillerAndTheDeathAndReviveReachTheOtherClient) {
    const int32_t victim = Make(kMaster, "Hero_1001", {0, 0, 0});
    const int32_t killer = Make(kOther, "Hero_1002", {5, 0, 0});
    // With two clients, Others means the victim's owner alone, so the damage is dealt once, where
    // the hero is steered.
    Hurt(kOther, victim, killer, 300, engine::net::RpcTarget::Others);  // the killer's client sends it
    Hurt(kOther, victim, killer, 5000, engine::net::RpcTarget::Others);

    cluster.In(kMaster, [&] {
        EXPECT_TRUE(Hero(kMaster, victim).Dead());
        EXPECT_EQ(Hero(kMaster, victim).DeadCount(), 1);
    });
    EXPECT_TRUE(cluster.RunUntil([&] { return UnitOf(kOther, victim).Dead(); })) << "RPCDead";
    // The victim dies on the master's client but the killer belongs to the other one, so the
    // credit has to cross the network and is read on the killer's own copy.
    cluster.In(kOther, [&] {
        game::LocalPlayer& credited = Hero(kOther, killer);
        EXPECT_EQ(credited.KillerCount(), 1);
        EXPECT_EQ(credited.Fraction(), 100) << "the victim's kill score at level 1";
    });

    // The revival is called on the owner; the other client's copy comes back to life through the
    // message it sends.
    cluster.In(kMaster, [&] { Hero(kMaster, victim).OnRevive(); });
    EXPECT_TRUE(cluster.RunUntil([&] { return !UnitOf(kOther, victim).Dead(); })) << "RPCRevive";
    cluster.In(kMaster, [&] {
        game::LocalPlayer& back = Hero(kMaster, victim);
        EXPECT_EQ(back.GetAttrib(game::EPA::HP_CURRENT), back.GetAttrib(game::EPA::HP_MAX));
    });
}

TEST_F(LocalPlayersInARoom, ARejoiningHeroTakesBackItsCountersAndALevelUpReachesTheRoom) {
    // Stands for the counters of a hero that was in the room before. They must be in the room's
    // properties before the hero is made, because its set-up is what reads them.
    game::RankData published;
    published.Fraction = 250;
    published.KillerCount = 3;
    published.AssistsCount = 2;
    published.DeadCount = 4;
    published.ContinuousBountyr = 2;
    published.Bountyrs = 7;
    published.Crystals = 1;
    cluster.In(kMaster, [&] {
        cluster.Client(kMaster).SetRoomProperties(
            {{"w0Rank", engine::net::Value(game::GlobalScript::Serialize(published))}});
    });
    cluster.RunFrames(5);
    const int32_t back = Make(kMaster, "Hero_1001", {0, 0, 0});
    cluster.In(kMaster, [&] {
        game::LocalPlayer& hero = Hero(kMaster, back);
        EXPECT_EQ(hero.Fraction(), 250);
        EXPECT_EQ(hero.KillerCount(), 3);
        EXPECT_EQ(hero.AssistsCount(), 2);
        EXPECT_EQ(hero.DeadCount(), 4);
        EXPECT_EQ(hero.ContinuousBountyr(), 2);
        EXPECT_EQ(hero.BountyCount(), 7);
        EXPECT_EQ(hero.CrystalCount(), 1);
        EXPECT_EQ(hero.ContinuousKillerCount(), 0) << "the streak starts afresh";
        // These 100 points are enough to raise the hero from level 1 to level 2.
        hero.AddExp(100);
    });
    EXPECT_TRUE(cluster.RunUntil([&] { return UnitOf(kOther, back).UnitInfo()->Level == 2; })) << "RPCLevel";
    cluster.In(kOther, [&] {
        // Read from the other client's view of the room, so the level was stored for the whole
        // room and not just on the client whose hero rose.
        const auto& properties = cluster.Client(kOther).CurrentRoom()->properties;
        auto level = properties.find("w0Level");
        ASSERT_NE(level, properties.end());
        EXPECT_EQ(*level->second.Get<int32_t>(), 2);
    });
}

TEST_F(LocalPlayersInARoom, AMonstersKillIsCreditedToNoPlayerNotEvenTheMonstersHost) {
    const int32_t host = Make(kMaster, "Hero_1001", {0, 0, 0});
    const int32_t victim = Make(kOther, "Hero_1002", {5, 0, 0});
    // The master makes the monster and also steers the host hero. A kill credited by the owner of
    // the attacking object would therefore wrongly land on that hero.
    const int32_t monster = Make(kMaster, "Monster_2001", {5, 0, 3}, true);
    // A monster's hit on a hero is sent to all by the hero's own client.
    Hurt(kOther, victim, monster, 5000, engine::net::RpcTarget::All);

    cluster.In(kOther, [&] {
        game::LocalPlayer& dead = Hero(kOther, victim);
        EXPECT_TRUE(dead.Dead());
        // The attacker is found by its view id in the victim's own world, so it is compared with
        // that client's copy of the monster.
        EXPECT_EQ(dead.AttackerUnit().get(), &UnitOf(kOther, monster));
        EXPECT_FALSE(dead.IsBombing) << "a monster is no air raid";
    });
    EXPECT_TRUE(cluster.RunUntil([&] { return UnitOf(kMaster, victim).Dead(); }));
    // A mistaken credit could arrive after the death itself, so ten more frames pass before the
    // zeros are checked.
    cluster.RunFrames(10);
    cluster.In(kMaster, [&] {
        EXPECT_EQ(Hero(kMaster, host).KillerCount(), 0);
        EXPECT_EQ(Hero(kMaster, host).Fraction(), 0);
    });
}

TEST_F(LocalPlayersInARoom, AKillerWhoLeftBeforeTheDeathIsSkippedAndTheDeathStillReachesTheRoom) {
    const int32_t victim = Make(kMaster, "Hero_1001", {0, 0, 0});
    const int32_t killer = Make(kOther, "Hero_1002", {5, 0, 0});
    // The first hit does not kill; it records the killer as the victim's attacker, so that the
    // later death has somebody to look up.
    Hurt(kOther, victim, killer, 300, engine::net::RpcTarget::Others);
    cluster.In(kOther, [&] { UnitOf(kOther, killer).DestroyOnNetwork(); });
    // The hero must not die until the master has lost the killer's view, or the case of an absent
    // killer would not be met.
    ASSERT_TRUE(cluster.RunUntil([&] { return cluster.Net(kMaster).FindView(killer) == nullptr; }));

    cluster.In(kMaster, [&] {
        game::LocalPlayer& hero = Hero(kMaster, victim);
        ASSERT_NE(hero.AttackerUnit(), nullptr) << "still the recorded attacker, without its object";
        // The health is taken away directly, without naming an attacker, so the recorded one that
        // has left is still the one the death deals with.
        hero.AddHP(-5000);
        EXPECT_TRUE(hero.Dead());
    });
    EXPECT_TRUE(cluster.RunUntil([&] { return UnitOf(kOther, victim).Dead(); })) << "RPCDead was sent";
}

TEST_F(LocalPlayersInARoom, AHeroInGrassIsAimedAtOnlyOnceItShowsItselfOrAnEnemyStandsClose) {
    const int32_t hidden = Make(kMaster, "Hero_1001", {0, 0, 0});
    const int32_t hunter = Make(kOther, "Hero_1002", {6, 0, 0});
    // Declared outside the block because it is filled in the master's world and polled later,
    // after the hero has entered the grass.
    std::shared_ptr<engine::Material> grassColour;
    cluster.In(kMaster, [&] {
        engine::GameObject& grass = engine::GameObject::Create("Grass");
        grass.layer(engine::LayerMask::NameToLayer("Grass"));
        // The box is 1.5 wide around x = 0.5, so it covers x from -0.25 to 1.25. The hidden hero
        // at 0 is inside, while the hunter is outside at 6 and later at 2.5.
        grass.transform().position({0.5f, 0, 0});
        auto& box = grass.AddComponent<engine::BoxCollider>();
        // As a trigger it reports the hero standing in it and does not push it out.
        box.isTrigger(true);
        box.size({1.5f, 1, 1.5f});
        auto& renderer = grass.AddComponent<engine::MeshRenderer>();
        renderer.sharedMaterials({std::make_shared<engine::Material>("Grass")});
        grassColour = renderer.material();
        // The camp is set on each client's copy of the other hero, since either side judges the
        // opponent by its own copy.
        UnitOf(kMaster, hunter).SetCamp(game::EUnitCamp::ENEMY);
    });
    cluster.In(kOther, [&] { UnitOf(kOther, hidden).SetCamp(game::EUnitCamp::ENEMY); });
    Arm(kOther, hunter, 5001);
    // The flag stays set to the end of the test, so the hunter keeps picking a target and each
    // later check sees the newest choice.
    cluster.In(kOther, [] { game::InputHelper::IsPointerDownAttack() = true; });  // held, not dragged
    auto aimedAt = [&] {
        return cluster.In(kOther, [&] { return Hero(kOther, hunter).TargetUnit().get(); });
    };
    // Waits until the other client's copy shows the three flags together, in the order grass,
    // observed, appeared. The grass exists in the master's world alone, so these values can only
    // have come over the network.
    auto seenAs = [&](bool grass, bool observed, bool appeared) {
        return cluster.RunUntil([&] {
            const game::Unit& copy = UnitOf(kOther, hidden);
            return copy.IsGrass == grass && copy.IsObserved == observed && copy.IsAppeared == appeared;
        });
    };

    // The other client's copy shows its look by its shadow: gone while hidden.
    auto shown = [&](bool value) {
        return cluster.RunUntil([&] {
            return UnitOf(kOther, hidden).Transform()->Find("Shadow")->gameObject().activeSelf() == value;
        });
    };
    ASSERT_TRUE(seenAs(true, false, false)) << "the stream carries the owner's decision";
    EXPECT_TRUE(shown(false)) << "hidden from the enemy";
    // The flags have just arrived, so a few frames pass for the hunter to choose again before its
    // target is read.
    cluster.RunFrames(5);
    EXPECT_EQ(aimedAt(), nullptr);
    ASSERT_NE(grassColour, nullptr);
    EXPECT_TRUE(cluster.RunUntil([&] {
        return grassColour->GetColor("_Color") == game::ColorHelper::TransparentGrassColor;
    })) << "the grass the hero stands in fades";

    // Ten points of damage leave the hero alive, so what changes is that it shows itself, not that
    // it dies.
    Hurt(kOther, hidden, hunter, 10, engine::net::RpcTarget::Others);  // a hit shows it for a second
    ASSERT_TRUE(seenAs(true, false, true));
    EXPECT_TRUE(shown(true));
    cluster.RunFrames(5);
    EXPECT_EQ(aimedAt(), &UnitOf(kOther, hidden));
    // Nothing is called to hide the hero again; the wait ends when its second of showing has run
    // out, and the hunter then loses its target.
    ASSERT_TRUE(seenAs(true, false, false));
    cluster.RunFrames(5);
    EXPECT_EQ(aimedAt(), nullptr);

    // Moves the hunter from 6 to 2.5 away, inside the 3 units at which an enemy sees into the
    // grass. Its new position must first reach the master, which decides, before the observed flag
    // comes back.
    cluster.In(kOther, [&] { UnitOf(kOther, hunter).Transform()->position({2.5f, 0, 0}); });
    ASSERT_TRUE(seenAs(true, true, false)) << "an enemy within 3 sees it";
    cluster.RunFrames(5);
    EXPECT_EQ(aimedAt(), &UnitOf(kOther, hidden));
}

}  // namespace
