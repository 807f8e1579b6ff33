// [server][game] Forged match and PvE reports against the game server: a report counts only for a
// match the account was in when its master ended it, once, within what the room's scoreboard
// showed; a PvE report also needs the entry and the prerequisite. Bystanders keep being served.
#include "tests/server/game/GameFlowFixture.h"

namespace tumbleroo::test {
namespace {

using game::EOpCode;

constexpr int32_t kFreeForAll = 4001, kBounty = 5001, kForest = 6001, kForestDeep = 6002;

class HostileReports : public GameFlow {
protected:
    HostileReports() : GameFlow(3) {
        RegisterAndLogin(0, "mallory");
        RegisterAndLogin(1, "bob");
        RegisterAndLogin(2, "carol");
    }

    std::string Report(size_t client, const game::RequestBattleFinishedCmd& r) {
        return Send(client, EOpCode::RequestBattleFinishedCmd, r).debugMessage;
    }

    int32_t Gold(const std::string& name) { return Stored(name).Data->Attrib->Gold; }
};

TEST_F(HostileReports, NoMatchNoReport) {
    const int32_t gold = Gold("mallory");
    auto forged = ReportOf({0, "mallory", 100}, kFreeForAll);
    forged.IsWin = forged.IsMvp = true;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Report(0, forged), "没有可结算的对局");
    EXPECT_EQ(Gold("mallory"), gold);
    EXPECT_EQ(Stored("mallory").FractionTotal, 0);
    EXPECT_EQ(Stored("mallory").MvpCount, 0);
}

TEST_F(HostileReports, ReportBeyondTheRoomsScoreboardIsRefusedTheTrueOneCountsOnce) {
    const Seat mallory{0, "mallory", 30, 3, 2, 1, game::ETeam::Red};
    const Seat bob{1, "bob", 50, 5, 1, 4, game::ETeam::Blue};
    ASSERT_TRUE(PlayMatch({bob, mallory}, kBounty, "RPCClose", static_cast<uint8_t>(game::ETeam::Blue)));

    const auto honest = ReportOf(mallory, kBounty, 2);
    struct Case {
        const char* what;
        std::function<void(game::RequestBattleFinishedCmd&)> forge;
    };
    const Case cases[] = {
        {"score", [](auto& r) { r.Fraction = 100000000; }},
        {"kills", [](auto& r) { r.KillerCount += 1; }},
        {"assists", [](auto& r) { r.AssistsCount += 1; }},
        {"deaths", [](auto& r) { r.DeadCount = -1; }},
        {"mvp without the lead", [](auto& r) { r.IsMvp = true; }},
        {"best killer without the lead", [](auto& r) { r.IsKiller = true; }},
        {"best assister without the lead", [](auto& r) { r.IsAssists = true; }},
        {"win for the losing team", [](auto& r) { r.IsWin = true; }},
        {"rank zero", [](auto& r) { r.Rank = 0; }},
        {"rank past the board", [](auto& r) { r.Rank = 3; }},
        {"negative damage", [](auto& r) { r.Damage = -5; }},
    };
    const int32_t gold = Gold("mallory");
    for (const Case& c : cases) {
        auto forged = honest;
        c.forge(forged);
        EXPECT_EQ(Report(0, forged), "战报数据错误") << c.what;
    }
    auto otherLevel = honest;
    otherLevel.LevelID = kFreeForAll;
    EXPECT_EQ(Report(0, otherLevel), "没有可结算的对局");
    EXPECT_EQ(Gold("mallory"), gold);

    EXPECT_EQ(Report(0, honest), "");
    EXPECT_EQ(Gold("mallory"), gold + 50);  // a loss
    EXPECT_EQ(Stored("mallory").FractionTotal, 30);
    EXPECT_EQ(Report(0, honest), "没有可结算的对局");
    EXPECT_EQ(Gold("mallory"), gold + 50);

    // The winner's honest report, with every award it led, is taken alongside.
    auto winner = ReportOf(bob, kBounty, 1);
    winner.IsWin = winner.IsMvp = winner.IsKiller = winner.IsAssists = true;
    EXPECT_EQ(Report(1, winner), "");
    EXPECT_EQ(Stored("bob").MvpCount, 1);
}

TEST_F(HostileReports, OnlyTheMasterEndsAStartedMatch) {
    const Seat bob{1, "bob", 10}, mallory{0, "mallory", 90};
    // Mallory is not the room's master: her end of the match is relayed but does not count.
    ASSERT_TRUE(PlayMatch({bob, mallory}, kFreeForAll, "RPCClose", uint8_t{0}, true, 500, /*ender=*/1));
    EXPECT_EQ(Report(0, ReportOf(mallory, kFreeForAll)), "没有可结算的对局");
    ASSERT_TRUE(
        cluster.CreateRoom(0, "alone", {.customProperties = {{"Map", kFreeForAll}, {"C2", int32_t{1}}}}));
    cluster.Client(0).Rpc(500, "RPCClose", engine::net::RpcTarget::Others, {uint8_t{0}});
    cluster.RunFrames(3);
    ASSERT_TRUE(cluster.LeaveRoom(0));
    EXPECT_EQ(Report(0, ReportOf(mallory, kFreeForAll)), "没有可结算的对局");  // no row published

    // A room that never started, and an end on another view, are no finished match either.
    ASSERT_TRUE(PlayMatch({mallory}, kFreeForAll, "RPCClose", uint8_t{0}, /*started=*/false));
    EXPECT_EQ(Report(0, ReportOf(mallory, kFreeForAll)), "没有可结算的对局");
    ASSERT_TRUE(PlayMatch({mallory}, kFreeForAll, "RPCClose", uint8_t{0}, true, 501));
    EXPECT_EQ(Report(0, ReportOf(mallory, kFreeForAll)), "没有可结算的对局");
    EXPECT_EQ(Stored("mallory").Battles, 0);
}

TEST_F(HostileReports, AStrangersMatchGivesNothing) {
    // Bob and Carol play; Mallory, in no room, reports their match under her account.
    const Seat bob{1, "bob", 10}, carol{2, "carol", 20};
    ASSERT_TRUE(PlayMatch({bob, carol}, kFreeForAll, "RPCClose", uint8_t{0}));
    EXPECT_EQ(Report(0, ReportOf(carol, kFreeForAll)), "没有可结算的对局");
    auto carolsReport = ReportOf(carol, kFreeForAll);
    carolsReport.IsMvp = true;
    EXPECT_EQ(Report(2, carolsReport), "");
    EXPECT_EQ(Report(1, ReportOf(bob, kFreeForAll, 2)), "");
}

TEST_F(HostileReports, PvEReportNeedsTheEntryThePrerequisiteAndAWonRoom) {
    const Seat mallory{0, "mallory", 12, 6, 1, 0};
    game::RequestDareFinishedCmd report;
    report.LevelID = kForest;
    report.Name = "mallory";
    report.Rank = 1;
    report.Fraction = 12;
    report.KillerCount = 6;
    report.DeadCount = 1;
    report.Targets = {1, 2, 3};
    auto dare = [&](const game::RequestDareFinishedCmd& r) {
        return Send(0, EOpCode::RequestDareFinishedCmd, r).debugMessage;
    };
    auto into = [&](int32_t level) {
        game::RequestIntoPvECmd r;
        r.ID = level;
        return Send(0, EOpCode::RequestIntoPvECmd, r).debugMessage;
    };

    // Stars without entering the level, or without winning it.
    EXPECT_EQ(dare(report), "请先进入关卡");
    EXPECT_EQ(into(kForest), "");
    EXPECT_EQ(dare(report), "没有可结算的对局");
    // The deeper level is locked until the first is cleared; a battle level is no PvE level.
    EXPECT_EQ(into(kForestDeep), "请先通关前置关卡");
    EXPECT_EQ(into(kFreeForAll), "关卡不存在");
    auto deep = report;
    deep.LevelID = kForestDeep;
    EXPECT_EQ(dare(deep), "请先进入关卡");

    ASSERT_TRUE(PlayMatch({mallory}, kForest, "RPCLevelFinished", true, false, 7));
    auto foreignStar = report;
    foreignStar.Targets = {1, 4};
    EXPECT_EQ(dare(foreignStar), "战报数据错误");
    auto moreKills = report;
    moreKills.KillerCount = 60;
    EXPECT_EQ(dare(moreKills), "战报数据错误");
    EXPECT_EQ(server::PveStars(*Stored("mallory").Data), 0);

    EXPECT_EQ(dare(report), "");
    EXPECT_TRUE(HasPush(EOpCode::PushPveRecordsCmd));
    EXPECT_EQ(server::PveStars(*Stored("mallory").Data), 3);
    EXPECT_EQ(dare(report), "请先进入关卡");  // the entry is spent
    EXPECT_EQ(into(kForestDeep), "");         // and the next level opens
}

TEST_F(HostileReports, ABystanderIsServedThroughAFloodOfForgedReports) {
    const Seat bob{1, "bob", 40, 4};
    ASSERT_TRUE(PlayMatch({bob}, kFreeForAll, "RPCClose", uint8_t{0}));
    auto forged = ReportOf({0, "mallory", 1000000}, kFreeForAll);
    engine::net::ParamTable params;
    const std::string bytes = engine::proto::Encode(forged);
    params[1] = engine::net::Bytes(bytes.begin(), bytes.end());
    for (int i = 0; i < 100; ++i)
        cluster.Client(0).OpCustom(static_cast<uint8_t>(EOpCode::RequestBattleFinishedCmd), params);
    EXPECT_EQ(Report(1, ReportOf(bob, kFreeForAll)), "");
    cluster.RunFrames(10);
    size_t refused = 0;
    for (const auto& r : cluster.Events(0).responses) refused += r.debugMessage == "没有可结算的对局";
    EXPECT_EQ(refused, 100u);
    EXPECT_EQ(Stored("mallory").FractionTotal, 0);
    EXPECT_EQ(Stored("bob").FractionTotal, 40);
}

}  // namespace
}  // namespace tumbleroo::test
