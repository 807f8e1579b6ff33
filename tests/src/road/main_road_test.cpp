// [road] The main road of the game as players play it, by tapping through the windows of client
// worlds in one process against the realtime service and the game server of tumbleroo-server:
// fresh accounts register and log in, pick a hero, meet in one match that starts on every client,
// a hero dies and revives, and the match ends by its clock with one result on both. A failure names
// the step of the road that did not happen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/src/ui/lobby/LobbyClients.h"

#include "engine/ui/PlayerActions.h"
#include "src/combat/ECombatResult.h"
#include "src/net/PlayerDataManager.h"
#include "src/records/UserAttrib.h"
#include "src/ui/battle/FightMainWnd.h"
#include "src/ui/battle/FightReviveWnd.h"
#include "src/ui/battle/FightTeamBountyWnd.h"
#include "src/units/InputHelper.h"
#include "src/units/LocalPlayer.h"
#include "src/units/WeaponBase.h"
#include "tests/src/modes/BattleRoom.h"

namespace {

using namespace tumbleroo::test;

constexpr int kSecondHero = 2;  // the hero shop's entry of hero 1003, which every new account owns
constexpr int kSecondHeroRole = 1003;
constexpr int kLethal = 1000000;
constexpr int kPickedSkill = 3014;             // a supply drop: a tap skill of the level-up picks
constexpr int kRollCost = 50;                  // the strength a roll takes
constexpr int kWinGold = 100, kLossGold = 50;  // what the game server pays for a team match
constexpr int kLimitTime = 30;                 // seconds of a team match: the road plays one to its end

std::string Step(const char* name) {
    return std::string("the road stopped at: ") + name;
}

int Role(engine::World& world) {
    return LobbyClients::In(world, [] {
        auto attrib = game::PlayerDataManager::Instance().UserAttrib();
        return attrib ? attrib->Role : 0;
    });
}

std::string RoomOf(engine::World& world) {
    const auto* room = LobbyClients::Client(world).CurrentRoom();
    return room ? room->name : std::string();
}

bool EverySees(const std::vector<engine::World*>& worlds, std::size_t units) {
    for (engine::World* world : worlds)
        if (Seen(*world).all.size() != units) return false;
    return true;
}

// The copy of world's own hero in the other client's world.
game::Unit* CopyOf(engine::World& owner, engine::World& other) {
    const int32_t id = LobbyClients::In(owner, [&] {
        return Seen(owner).local->UnitInfo()->gameObject().GetComponent<engine::NetworkView>()->viewID();
    });
    for (game::Unit* unit : Seen(other).all)
        if (unit->UnitInfo()->gameObject().GetComponent<engine::NetworkView>()->viewID() == id) return unit;
    return nullptr;
}

int ServerGold(const LobbyClients& c, const std::string& account) {
    return c.ServerAccount(account)->Data->Attrib->Gold;
}

game::LocalPlayer& Hero(engine::World& world) {
    return static_cast<game::LocalPlayer&>(*Seen(world).local);
}

engine::Vector3 Position(engine::World& world) {
    return LobbyClients::In(world, [&] { return Hero(world).Transform()->position(); });
}

// A finger held on the HUD widget at the path, dragged by offset, held for seconds, then lifted.
// What happen checks is read while the finger is still down.
template <class F>
bool Hold(LobbyClients& c, engine::World& world, const std::string& path, engine::Vector2 offset,
          double seconds, F&& happened) {
    const auto at = engine::ui::ScreenPointOf(world, "FightMainWnd/Root/" + path);
    if (!at) return false;
    const int finger = engine::ui::Press(world, *at);
    for (int step = 1; step <= 4; ++step) engine::ui::MoveTo(world, finger, *at + offset * (step / 4.0f));
    c.RunSeconds(seconds);
    const bool seen = LobbyClients::In(world, happened);
    engine::ui::Release(world, finger, *at + offset);
    c.Frame();
    return seen;
}

// The fight as a player fights, through the HUD's widgets: the move joystick walks the hero, the
// attack joystick aims and fires its weapon, a skill button casts, the roll button rolls.
void Fight(LobbyClients& c, engine::World& world) {
    const engine::Vector3 start = Position(world);
    EXPECT_TRUE(Hold(c, world, "InputMove", {60, 0}, 0.5, [] { return game::InputHelper::IsMove(); }))
        << Step("the fight: the move joystick");
    EXPECT_GT(engine::Vector3::Distance(Position(world), start), 0.5f) << Step("the fight: the hero moves");

    auto clip = [&] { return LobbyClients::In(world, [&] { return Hero(world).CurrentWeapon()->Clip(); }); };
    const int full = clip();
    EXPECT_TRUE(Hold(c, world, "InputAttack", {0, 80}, 1, [] { return game::InputHelper::IsAttack(); }))
        << Step("the fight: the attack joystick aims");
    EXPECT_LT(clip(), full) << Step("the fight: the hero fires");

    // The skill of a level-up pick (the heroes' default skills have no button effect to tap).
    LobbyClients::In(world, [&] {
        Hero(world).AddSkillItem(kPickedSkill, true);
        return 0;
    });
    c.RunSeconds(0.5);
    const int casts = Hero(world).UseSkillCount();
    EXPECT_TRUE(c.Click(world, "FightMainWnd/Root/ImageSkillB/ButtonSkillB"))
        << Step("the fight: a skill button");
    c.RunSeconds(0.2);
    EXPECT_GT(Hero(world).UseSkillCount(), casts) << Step("the fight: the skill cast");

    c.RunSeconds(3);  // the buttons' public cooldown
    EXPECT_TRUE(c.RunUntil([&] { return Hero(world).Strength() >= kRollCost; }, 15))
        << Step("the fight: the strength for a roll");
    const int strength = Hero(world).Strength();
    EXPECT_TRUE(c.Click(world, "FightMainWnd/Root/ImageRolling/ButtonRolling"))
        << Step("the fight: the roll button");
    c.RunSeconds(0.2);
    EXPECT_LT(Hero(world).Strength(), strength) << Step("the fight: the roll");
}

TEST(MainRoad, TwoFreshPlayersFromRegistrationThroughADeathAndReviveToTheEndOfATeamMatch) {
    LobbyClients c({.teamScene = "Battle_Bounty_01", .teamLimitTime = kLimitTime});
    const std::vector<std::string> names = {"red", "blue"};
    for (const std::string& name : names)
        ASSERT_TRUE(c.Register(c.Launch(name), name, name + "-secret"))
            << Step("registration") << " of " << name;

    std::vector<engine::World*> players;
    for (const std::string& name : names) {
        c.Kill(name);
        engine::World& world = c.Launch(name);
        ASSERT_TRUE(c.LogInRemembered(world) && c.RunUntil([&] {
            return LobbyClients::Loaded(world, kLobby) && LobbyClients::Open<game::InGameMainWnd>(world);
        })) << Step("login")
            << " of " << name;
        players.push_back(&world);
    }
    engine::World& red = *players[0];
    engine::World& blue = *players[1];

    for (engine::World* world : players) {
        ASSERT_TRUE(c.Click(*world, "InGameMainWnd/Root/ButtonOnlineTeam") &&
                    c.ChooseHero(*world, kSecondHero))
            << Step("hero choice");
        ASSERT_TRUE(c.RunUntil([&] { return Role(*world) == kSecondHeroRole; })) << Step("hero choice");
        ASSERT_TRUE(c.RunUntil([&] { return LobbyClients::Open<game::MatchWnd>(*world); }))
            << Step("matchmaking");
    }
    ASSERT_TRUE(c.RunUntil([&] { return !RoomOf(red).empty() && RoomOf(red) == RoomOf(blue); }))
        << Step("matchmaking into one team room");

    ASSERT_TRUE(c.RunUntil([&] {
        return LobbyClients::Loaded(red, kTeamLevel) && LobbyClients::Loaded(blue, kTeamLevel) &&
               EverySees(players, 2);
    })) << Step("the start on both");
    for (engine::World* world : players) {
        EXPECT_TRUE(LobbyClients::Open<game::FightMainWnd>(*world)) << Step("the start on both: the HUD");
        ASSERT_TRUE(Seen(*world).local) << Step("the start on both: the local hero");
    }

    c.RunSeconds(2);  // the heroes set up on both clients
    Fight(c, red);
    // Blue's hit, decided on blue's client as its hit volumes do, is more than any hero's health.
    ASSERT_TRUE(CopyOf(red, blue)) << Step("the start on both: red's hero on blue's client");
    LobbyClients::In(blue, [&] {
        game::Unit* target = CopyOf(red, blue);
        target->Hurt(Seen(blue).local.get(), target->GetAttrib(game::EPA::HP_CURRENT),
                     game::ECombatResult::NORMAL);
        return 0;
    });
    ASSERT_TRUE(c.RunUntil([&] { return Seen(red).local->Dead(); }, 5)) << Step("a death");
    EXPECT_TRUE(
        c.RunUntil([&] { return LobbyClients::In(blue, [&] { return CopyOf(red, blue)->Dead(); }); }, 2))
        << Step("a death: the dead hero seen dead on the other client");
    c.RunSeconds(1);
    EXPECT_TRUE(LobbyClients::Open<game::FightReviveWnd>(red)) << Step("a death: the revive countdown");
    EXPECT_FALSE(LobbyClients::Open<game::FightReviveWnd>(blue))
        << Step("a death: no countdown for the living");
    ASSERT_TRUE(c.RunUntil([&] { return !Seen(red).local->Dead(); }, 10)) << Step("the revive");
    EXPECT_FALSE(LobbyClients::Open<game::FightReviveWnd>(red)) << Step("the revive: the countdown closed");

    // The bounty mode ends when its clock runs out, on both clients at once; the heroes are on
    // opposite teams, so one window tells a win and the other a loss.
    auto result = [](engine::World& world) {
        return LobbyClients::In(world, [] { return game::Window<game::FightTeamBountyWnd>::Instance(); });
    };
    ASSERT_TRUE(c.RunUntil([&] { return result(red) || result(blue); }, kLimitTime + 5))
        << Step("the end by the mode's clock");
    c.RunSeconds(0.2);
    ASSERT_TRUE(result(red) && result(blue)) << Step("the end on both at once");
    EXPECT_NE(result(red)->IsWin(), result(blue)->IsWin()) << Step("the same result on both");

    // Each report reaches the game server once and counts: one battle, the gold of its result.
    std::vector<int> goldBefore;
    for (const std::string& name : names) goldBefore.push_back(ServerGold(c, name));
    const std::vector<bool> won = {result(red)->IsWin(), result(blue)->IsWin()};
    ASSERT_TRUE(
        c.RunUntil([&] { return c.ServerAccount("red")->Battles && c.ServerAccount("blue")->Battles; }, 10))
        << Step("the reports reaching the game server");
    c.RunSeconds(2);
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(c.ServerAccount(names[i])->Battles, 1)
            << Step("one report per player") << " of " << names[i];
        EXPECT_EQ(ServerGold(c, names[i]), goldBefore[i] + (won[i] ? kWinGold : kLossGold))
            << Step("the reward on the server") << " of " << names[i];
    }

    for (std::size_t i = 0; i < names.size(); ++i) {
        engine::World& world = *players[i];
        ASSERT_TRUE(c.Click(world, "ButtonConfirm") && c.RunUntil([&] {
            return LobbyClients::Active(world, "ButtonClose");
        }) && c.Click(world, "ButtonClose"))
            << Step("the way back from the result") << " of " << names[i];
        ASSERT_TRUE(c.RunUntil([&] { return LobbyClients::Loaded(world, kLobby); }))
            << Step("back in the lobby") << " of " << names[i];
        EXPECT_EQ(
            LobbyClients::In(world, [] { return game::PlayerDataManager::Instance().UserAttrib()->Gold; }),
            ServerGold(c, names[i]))
            << Step("the reward in the cache") << " of " << names[i];
    }
}

}  // namespace
