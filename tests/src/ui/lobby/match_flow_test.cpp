// [ui][lobby] Two new players from registration to one ranked team match: the lobby with each
// player's hero, the hero choice, the waiting window, and the start on both clients at once; a
// player killed in the running match comes back into it through the reconnection window.
#include <gtest/gtest.h>

#include "tests/src/ui/lobby/LobbyClients.h"

#include "src/net/PlayerDataManager.h"
#include "src/records/UserAttrib.h"
#include "src/ui/lobby/ModelViewControl.h"
#include "src/ui/lobby/ReconnectionWnd.h"
#include "src/units/UnitInfo.h"

namespace {

using namespace tumbleroo::test;

constexpr int kSecondHero = 2;  // the hero shop's entry of hero 1003, which every new account owns

// The hero shown on the lobby's main stage, by its show template.
std::string StageModel(engine::World& world) {
    return LobbyClients::In(world, []() -> std::string {
        game::ModelViewControl* stage = game::ModelViewControl::Find();
        engine::GameObject* model = stage ? stage->Model() : nullptr;
        if (!model || !model->GetComponent<game::UnitInfo>()) return "<none>";
        return model->name();
    });
}

engine::FireAndForget OpenLate(double delay) {
    co_await engine::Delay(delay);
    co_await game::Window<game::MatchWnd>::Open();
}

int Role(engine::World& world) {
    return LobbyClients::In(world, [] {
        auto attrib = game::PlayerDataManager::Instance().UserAttrib();
        return attrib ? attrib->Role : 0;
    });
}

// Both players have new accounts, come back to the lobby after a restart, pick their second hero
// and wait for a ranked team match; the first to wait is the room's master.
struct Meeting {
    engine::World* kiwi = nullptr;
    engine::World* quick = nullptr;
};

void MeetInTeamRoom(LobbyClients& c, Meeting& m) {
    ASSERT_TRUE(c.Register(c.Launch("kiwi"), "kiwi", "kiwi-secret"));
    std::string quickAccount;
    ASSERT_TRUE(c.QuickRegister(c.Launch("quick"), quickAccount));
    for (const char* name : {"kiwi", "quick"}) {
        c.Kill(name);
        engine::World& world = c.Launch(name);
        ASSERT_TRUE(c.LogInRemembered(world)) << name;
        // The remembered account's last room was its tutorial, which is not running: the lobby.
        ASSERT_TRUE(c.RunUntil([&] {
            return LobbyClients::Loaded(world, kLobby) && LobbyClients::Open<game::InGameMainWnd>(world) &&
                   StageModel(world) != "<none>";
        })) << name;
        EXPECT_EQ(StageModel(world), "Show_1001") << name;
        (std::string(name) == "kiwi" ? m.kiwi : m.quick) = &world;
    }
    EXPECT_EQ(LobbyClients::Setting(*m.quick, "Username"), quickAccount);
    ASSERT_TRUE(c.StartTeamMatch(*m.kiwi, kSecondHero));
    ASSERT_TRUE(c.StartTeamMatch(*m.quick, kSecondHero));
    EXPECT_EQ(Role(*m.kiwi), 1003);
    EXPECT_EQ(Role(*m.quick), 1003);
}

TEST(TeamMatch, TwoNewPlayersMeetInOneRoomThatStartsOnBothAtOnce) {
    LobbyClients c;
    Meeting m;
    MeetInTeamRoom(c, m);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(LobbyClients::Client(*m.quick).CurrentRoom()->name,
              LobbyClients::Client(*m.kiwi).CurrentRoom()->name);
    // The scene change starts on each client the frame its start arrives.
    std::optional<std::uint64_t> kiwiAt, quickAt;
    ASSERT_TRUE(c.RunUntil([&] {
        if (!kiwiAt && LobbyClients::Scene(*m.kiwi) == kTeamLevel) kiwiAt = c.NowMs();
        if (!quickAt && LobbyClients::Scene(*m.quick) == kTeamLevel) quickAt = c.NowMs();
        return kiwiAt && quickAt;
    }));
    EXPECT_LE(*quickAt - *kiwiAt, 100u);
    ASSERT_TRUE(c.RunUntil([&] {
        return LobbyClients::Loaded(*m.kiwi, kTeamLevel) && LobbyClients::Loaded(*m.quick, kTeamLevel);
    }));
    EXPECT_TRUE(LobbyClients::Client(*m.kiwi).InRoom());
    EXPECT_TRUE(LobbyClients::Client(*m.quick).InRoom());
}

TEST(TeamMatch, APlayerKilledInTheRunningMatchRejoinsIt) {
    LobbyClients c;
    Meeting m;
    MeetInTeamRoom(c, m);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(c.RunUntil([&] {
        return LobbyClients::Loaded(*m.kiwi, kTeamLevel) && LobbyClients::Loaded(*m.quick, kTeamLevel);
    }));
    const std::string room = LobbyClients::Client(*m.kiwi).CurrentRoom()->name;
    c.Kill("quick");
    ASSERT_TRUE(c.RunUntil([&] { return LobbyClients::Client(*m.kiwi).CurrentRoom()->PlayerCount() == 1; }));
    engine::World& back = c.Launch("quick");
    ASSERT_TRUE(c.LogInRemembered(back));
    ASSERT_TRUE(c.RunUntil([&] { return LobbyClients::Open<game::ReconnectionWnd>(back); }));
    EXPECT_EQ(LobbyClients::Scene(back), kLogin);
    ASSERT_TRUE(c.RunUntil([&] { return LobbyClients::Loaded(back, kTeamLevel); }));
    EXPECT_EQ(LobbyClients::Client(back).CurrentRoom()->name, room);
    EXPECT_EQ(LobbyClients::Client(*m.kiwi).CurrentRoom()->PlayerCount(), 2);
}

}  // namespace

namespace {

// Two players in the lobby with the session's own account cache; the test drives the waiting room.
struct Waiting {
    engine::World* host = nullptr;
    engine::World* late = nullptr;
};

void InLobby(LobbyClients& c, Waiting& w) {
    ASSERT_TRUE(c.Register(c.Launch("host"), "host", "host-secret"));
    ASSERT_TRUE(c.Register(c.Launch("late"), "late", "late-secret"));
    for (const char* name : {"host", "late"}) {
        c.Kill(name);
        engine::World& world = c.Launch(name);
        ASSERT_TRUE(c.LogInRemembered(world));
        ASSERT_TRUE(c.RunUntil([&] { return LobbyClients::Open<game::InGameMainWnd>(world); }));
        (std::string(name) == "host" ? w.host : w.late) = &world;
    }
}

// The member joins the host's room but opens its waiting window only after delay seconds.
void JoinAndWaitLate(LobbyClients& c, engine::World& world, double delay) {
    LobbyClients::In(world, [&] {
        game::NetworkManager::Instance()->JointRandomOnlineTeam([delay] { OpenLate(delay); });
        return 0;
    });
}

TEST(TeamMatch, AStartThatCameBeforeTheMembersWindowIsNotLost) {
    LobbyClients c;
    Waiting w;
    InLobby(c, w);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(c.StartTeamMatch(*w.host, kSecondHero));
    JoinAndWaitLate(c, *w.late, 2.5);
    ASSERT_TRUE(c.RunUntil([&] {
        return LobbyClients::In(*w.host, [] {
            auto* window = game::Window<game::MatchWnd>::Instance();
            return window && window->Completing();
        });
    }));
    // The member's window did not exist when the host's first start went out.
    EXPECT_FALSE(LobbyClients::Open<game::MatchWnd>(*w.late));
    ASSERT_TRUE(c.RunUntil([&] { return LobbyClients::Scene(*w.late) == kTeamLevel; }));
    EXPECT_EQ(LobbyClients::Client(*w.late).CurrentRoom()->name,
              LobbyClients::Client(*w.host).CurrentRoom()->name);
}

TEST(TeamMatch, OnlyTheRoomsMasterStartsTheMatch) {
    LobbyClients c({.teamSize = 3});
    Waiting w;
    InLobby(c, w);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(c.StartTeamMatch(*w.host, kSecondHero));
    ASSERT_TRUE(c.StartTeamMatch(*w.late, kSecondHero));
    LobbyClients::In(*w.late, [] {
        auto* view =
            game::Window<game::MatchWnd>::Instance()->gameObject().GetComponent<engine::NetworkView>();
        return view->RPC("LoadSceneAll", engine::net::RpcTarget::All);
    });
    c.RunSeconds(5);
    for (engine::World* world : {w.host, w.late}) {
        EXPECT_EQ(LobbyClients::Scene(*world), kLobby);
        EXPECT_FALSE(
            LobbyClients::In(*world, [] { return game::Window<game::MatchWnd>::Instance()->Completing(); }));
        EXPECT_TRUE(world->LogContains("MatchWnd: 忽略非房主的开始"));
    }
}

}  // namespace
