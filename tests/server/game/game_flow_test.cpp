// [server][game] A player's flows against the game server through the realtime harness.
#include <sys/stat.h>

#include "tests/server/game/GameFlowFixture.h"

namespace tumbleroo::test {
namespace {

using game::EOpCode;

TEST_F(GameFlow, RegisterLoginAndSeeOwnAndOtherPlayersData) {
    auto reply = RegisterAndLogin(0, "alice");
    auto data = Parse<game::PlayerData>(reply);
    EXPECT_EQ(data.Account, "alice");
    // The starting purse, which later tests count from: a hero for 300 gems leaves 200 of these
    // 500.
    EXPECT_EQ(data.Attrib->Gold, 2000);
    EXPECT_EQ(data.Attrib->Gem, 500);
    EXPECT_EQ(data.Attrib->Role, 1001);
    ASSERT_NE(data.Packages->BackPack->Items.size(), 0u);
    // Owning the starting hero is not enough: item 1001, the same number as the role above, must
    // also be marked as worn.
    bool heroWorn = false;
    for (const auto& [id, item] : data.Packages->BackPack->Items)
        heroWorn |= item->BaseID == 1001 && item->Attrib->PlayerEquiped();
    EXPECT_TRUE(heroWorn);
    // The token travels in a parameter of its own beside the record, so it is read from the reply
    // and not from the parsed player data.
    auto token = reply.parameters.at(server::kSessionTokenKey).Get<std::string>();
    ASSERT_NE(token, nullptr);
    EXPECT_GE(token->size(), 64u);

    RegisterAndLogin(1, "bob");
    game::RequestPlayerDataCmd ask;
    ask.Account = "bob";
    // The record says whose data is wanted, while the connection says who asks; here alice reads
    // bob's.
    auto other = Send(0, EOpCode::RequestPlayerDataCmd, ask, "alice");
    EXPECT_EQ(Parse<game::PlayerData>(other).Account, "bob");
    // The log holds all the server has written since the fixture was made, so this covers both
    // registrations and both logins.
    EXPECT_EQ(log.find("secret1"), std::string::npos) << "a password reached the log";
}

TEST_F(GameFlow, EveryRequestIsRefusedBeforeLogin) {
    for (int code = 4; code <= 22; ++code) {
        // One kind of record serves for all codes, because the missing login is refused whatever
        // the record holds. Naming an account in the parameter does not count as a login either.
        auto r = Send(0, static_cast<EOpCode>(code), game::RequestBuyLootBoxCmd{}, "alice");
        EXPECT_EQ(r.debugMessage, "请先登录") << "operation " << code;
    }
}

TEST_F(GameFlow, RefusalsLeaveTheAccountUnchanged) {
    RegisterAndLogin(0, "alice");
    // Each case holds its request as a closure, so nothing is sent until the loop runs, after the
    // account has been recorded.
    struct Case {
        const char* what;
        EOpCode code;
        std::function<engine::net::OperationResponse()> send;
        const char* error;
    };
    game::RequestLoginCmd wrong;
    wrong.Account = "alice";
    wrong.Password = "nope";
    // An unknown account must get the same words as a wrong password, so the reply does not tell
    // which names exist.
    game::RequestLoginCmd unknown;
    unknown.Account = "nobody";
    unknown.Password = "secret1";
    game::RequestRegisterCmd taken;
    taken.Account = "alice";
    taken.Password = "whatever";
    game::RequestBuyItemCmd missing;
    missing.ShopID = 9999;
    game::RequestItemEquipedCmd notMine;
    notMine.ID = 424242;
    // The account is on its first day, so day 30 cannot be claimed yet.
    game::RequestRewardLoginCmd future;
    future.Day = 30;
    // Task 1 takes three matches and none has been played.
    game::RequestPickupTaskRewardCmd unfinished;
    unfinished.ID = 1;
    std::vector<Case> cases = {
        {"wrong password", EOpCode::RequestLoginCmd, [&] { return Send(1, EOpCode::RequestLoginCmd, wrong); },
         "账号或密码错误"},
        {"unknown account", EOpCode::RequestLoginCmd,
         [&] { return Send(1, EOpCode::RequestLoginCmd, unknown); }, "账号或密码错误"},
        {"account taken", EOpCode::RequestRegisterCmd,
         [&] { return Send(1, EOpCode::RequestRegisterCmd, taken); }, "账号已存在"},
        {"no such goods", EOpCode::RequestBuyItemCmd,
         [&] { return Send(0, EOpCode::RequestBuyItemCmd, missing); }, "商品不存在"},
        {"not my item", EOpCode::RequestItemEquipedCmd,
         [&] { return Send(0, EOpCode::RequestItemEquipedCmd, notMine); }, "物品不存在"},
        {"day not reached", EOpCode::RequestRewardLoginCmd,
         [&] { return Send(0, EOpCode::RequestRewardLoginCmd, future); }, "尚未达到领取天数"},
        {"task unfinished", EOpCode::RequestPickupTaskRewardCmd,
         [&] { return Send(0, EOpCode::RequestPickupTaskRewardCmd, unfinished); }, "任务未完成"},
    };
    // The encoded player data is compared as a whole, so a change to any encoded field shows up
    // without listing fields here.
    const std::string before = engine::proto::Encode(*Stored("alice").Data);
    for (const auto& c : cases) {
        auto r = c.send();
        EXPECT_EQ(r.debugMessage, c.error) << c.what;
        // A refusal carries both a text and a nonzero return code; this checks that the two agree.
        EXPECT_NE(r.returnCode, 0) << c.what;
    }
    EXPECT_EQ(engine::proto::Encode(*Stored("alice").Data), before);
}

TEST_F(GameFlow, MalformedRecordIsRefusedAndTheServerGoesOn) {
    RegisterAndLogin(0, "alice");
    // Built by hand, since the fixture's Send and Post encode a proper record and could not
    // produce these bytes.
    engine::net::ParamTable params;
    params[1] = engine::net::Bytes{0x0a, 0xff, 0xff, 0xff};  // a length past the end
    ASSERT_TRUE(cluster.Client(0).OpCustom(static_cast<uint8_t>(EOpCode::RequestBuyItemCmd), params));
    // The right key with the wrong type: a string where the server expects bytes. It must be
    // refused like a broken record, not read as one.
    params[1] = std::string("not bytes");
    ASSERT_TRUE(cluster.Client(0).OpCustom(static_cast<uint8_t>(EOpCode::RequestItemEquipedCmd), params));
    cluster.RunFrames(5);
    size_t refused = 0;
    for (const auto& r : cluster.Events(0).responses) refused += r.debugMessage == "请求数据错误";
    EXPECT_EQ(refused, 2u);
    // A valid request on the same connection shows that neither bad record closed it or undid its
    // login.
    EXPECT_EQ(Send(0, EOpCode::RequestRedPointCmd, game::RequestRedPointCmd{}).debugMessage, "");
}

TEST_F(GameFlow, HostileAccountParameterActsOnTheBoundAccountOnly) {
    RegisterAndLogin(0, "alice");
    RegisterAndLogin(1, "bob");
    const int32_t bobGold = Stored("bob").Data->Attrib->Gold;
    game::RequestBuyItemCmd buy;  // a hero priced in gems
    buy.ShopID = 2000;
    buy.Index = 1;
    // The request succeeds, but for alice: parameter 0 names bob and is not what decides. She pays
    // 300 of her 500 gems and bob keeps all of his.
    EXPECT_EQ(Send(0, EOpCode::RequestBuyItemCmd, buy, "bob").debugMessage, "");
    EXPECT_EQ(Stored("bob").Data->Attrib->Gold, bobGold);
    EXPECT_EQ(Stored("bob").Data->Attrib->Gem, 500);
    EXPECT_EQ(Stored("alice").Data->Attrib->Gem, 200);
    game::RequestUpdatePlayerNameCmd rename;
    rename.Name = "pwned";
    EXPECT_EQ(Send(0, EOpCode::RequestUpdatePlayerNameCmd, rename, "bob").debugMessage, "");
    // The display name starts out as the account name, so "bob" here means unchanged.
    EXPECT_EQ(Stored("bob").Data->Attrib->Name, "bob");
    EXPECT_EQ(Stored("alice").Data->Attrib->Name, "pwned");
}

TEST_F(GameFlow, BuyEquipUpgradeWithPushes) {
    RegisterAndLogin(0, "alice");
    game::RequestBuyItemCmd buy;
    buy.ShopID = 2000;
    buy.Index = 1;  // hero 1002 for 300 gems
    EXPECT_EQ(Send(0, EOpCode::RequestBuyItemCmd, buy).debugMessage, "");
    ASSERT_TRUE(HasPush(EOpCode::PushUserAttribCmd));
    ASSERT_TRUE(HasPush(EOpCode::PushBackPackageCmd));
    // Must be read before the next Send, which clears the pushes. If several backpacks were
    // pushed, the last one wins, being the newest.
    game::Package bag;
    for (const auto& p : pushes)
        if (p.code == static_cast<uint8_t>(EOpCode::PushBackPackageCmd)) bag = Parse<game::Package>(p);
    // BaseID is the kind of item and ID the single piece owned. Later requests name the piece, so
    // its ID has to be looked up from the bag.
    std::shared_ptr<game::Item> bought;
    for (const auto& [id, item] : bag.Items)
        if (item->BaseID == 1002) bought = item;
    ASSERT_NE(bought, nullptr) << "the bought hero is not in the pushed backpack";
    EXPECT_EQ(Send(0, EOpCode::RequestBuyItemCmd, buy).debugMessage, "已拥有该物品");

    game::RequestItemEquipedCmd equip;
    equip.ID = bought->ID;
    equip.Equiped = true;
    EXPECT_EQ(Send(0, EOpCode::RequestItemEquipedCmd, equip).debugMessage, "");
    EXPECT_TRUE(HasPush(EOpCode::PushBackPackageCmd));
    // Counts both heroes together: 0 would mean that equipping took the old one off without
    // putting the new one on, 2 that it left both on.
    int worn = 0;
    bool weaponWorn = false;
    for (const auto& [id, item] : Stored("alice").Data->Packages->BackPack->Items) {
        worn += (item->BaseID == 1001 || item->BaseID == 1002) && item->Attrib->PlayerEquiped();
        weaponWorn |= item->BaseID == 5001 && item->Attrib->PlayerEquiped();
    }
    EXPECT_EQ(worn, 1) << "one hero slot, one worn hero";
    EXPECT_TRUE(weaponWorn) << "a new hero takes off the old hero only";

    game::RequestItemStrengthenCmd up;
    up.ID = bought->ID;  // the hero's table has no level 2
    EXPECT_EQ(Send(0, EOpCode::RequestItemStrengthenCmd, up).debugMessage, "已达到最高等级");
    // The map's key is the item's ID, which is what the upgrade request needs.
    int32_t weaponId = 0;
    for (const auto& [id, item] : Stored("alice").Data->Packages->BackPack->Items)
        if (item->BaseID == 5001) weaponId = id;
    up.ID = weaponId;
    // Taken just before the upgrade, so the drop checked below is the price of this step alone.
    // The amount is left to the tables.
    const int32_t gold = Stored("alice").Data->Attrib->Gold;
    EXPECT_EQ(Send(0, EOpCode::RequestItemStrengthenCmd, up).debugMessage, "");
    EXPECT_TRUE(HasPush(EOpCode::PushUserAttribCmd));
    EXPECT_LT(Stored("alice").Data->Attrib->Gold, gold);
    // Read from the server's stored account, not from a push, so it shows what was kept.
    EXPECT_EQ(Stored("alice").Data->Packages->BackPack->Items.Find(weaponId)->get()->Attrib->Level, 2);
    EXPECT_EQ(Send(0, EOpCode::RequestItemStrengthenCmd, up).debugMessage,
              "碎片不足");  // the fragment was spent
}

TEST_F(GameFlow, MoneyNeverGoesNegative) {
    RegisterAndLogin(0, "alice");
    // Loot boxes cost 100 gems: five empty the purse, the sixth is refused.
    for (int i = 0; i < 5; ++i) {
        auto r = Send(0, EOpCode::RequestBuyLootBoxCmd, game::RequestBuyLootBoxCmd{});
        ASSERT_EQ(r.debugMessage, "") << "box " << i;
        // An ID of 0 is what a record without a prize would parse to, so this tells a real prize
        // from an empty reply.
        auto prize = Parse<game::ReturnLootResult>(r);
        EXPECT_NE(prize.ID, 0);
        EXPECT_TRUE(HasPush(EOpCode::PushUserAttribCmd));
    }
    const int32_t gem = Stored("alice").Data->Attrib->Gem;
    // The refusal is tried only when the purse cannot pay for another box, so the test does not
    // depend on what the prizes did to the balance. The final check holds either way.
    if (gem < 100) {
        EXPECT_EQ(Send(0, EOpCode::RequestBuyLootBoxCmd, game::RequestBuyLootBoxCmd{}).debugMessage,
                  "钻石不足");
        EXPECT_EQ(Stored("alice").Data->Attrib->Gem, gem);
    }
    EXPECT_GE(Stored("alice").Data->Attrib->Gem, 0);
}

TEST_F(GameFlow, TasksFollowReportsAndRewardsAreClaimedOnce) {
    RegisterAndLogin(0, "alice");
    auto tasks =
        Parse<game::TaskListData>(Send(0, EOpCode::RequestTaskListDataCmd, game::RequestTaskListDataCmd{}));
    ASSERT_FALSE(tasks.Dailys.empty());
    // A match of one seat: 40 points and 4 kills, which PlayMatch publishes and ReportOf copies,
    // so report and match agree.
    const Seat alice{0, "alice", 40, 4};
    auto report = ReportOf(alice, 4001);
    report.IsWin = true;
    report.IsMvp = true;
    // Each report follows a match of its own. Three rounds give three matches and 3 x 4 = 12
    // kills, the figures tasks 1 and 2 are checked against.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(PlayMatch({alice}, 4001, "RPCClose", uint8_t{0}));
        EXPECT_EQ(Send(0, EOpCode::RequestBattleFinishedCmd, report).debugMessage, "");
        EXPECT_TRUE(HasPush(EOpCode::PushUserAttribCmd));
    }
    // Fetched again because the first list was a snapshot from before the matches; the lambda
    // below reads this variable by reference.
    tasks =
        Parse<game::TaskListData>(Send(0, EOpCode::RequestTaskListDataCmd, game::RequestTaskListDataCmd{}));
    auto state = [&](int id) {
        for (const auto& t : tasks.Dailys)
            if (t.ID == id) return t.State;
        // A task missing from the list counts as underway, so the checks for finished fail instead
        // of passing by accident.
        return game::TaskState::TS_Underway;
    };
    EXPECT_EQ(state(1), game::TaskState::TS_Finished);  // three matches
    EXPECT_EQ(state(2), game::TaskState::TS_Finished);  // twelve kills
    // The red point is lit while a finished task still has its reward waiting, so it is asked for
    // before the pickup.
    EXPECT_TRUE(Parse<game::ReturnRedPoint>(Send(0, EOpCode::RequestRedPointCmd, game::RequestRedPointCmd{}))
                    .TaskPoint);

    game::RequestPickupTaskRewardCmd pick;
    pick.ID = 1;
    const int32_t gold = Stored("alice").Data->Attrib->Gold;
    EXPECT_EQ(Send(0, EOpCode::RequestPickupTaskRewardCmd, pick).debugMessage, "");
    // Task 1 pays 300 gold. The same sum is checked again after the second claim, because a
    // refusal that still paid would otherwise go unseen.
    EXPECT_EQ(Stored("alice").Data->Attrib->Gold, gold + 300);
    EXPECT_EQ(Send(0, EOpCode::RequestPickupTaskRewardCmd, pick).debugMessage, "奖励已领取");
    EXPECT_EQ(Stored("alice").Data->Attrib->Gold, gold + 300);

    auto login = Parse<game::LoginData>(Send(0, EOpCode::RequestLoginDataCmd, game::RequestLoginDataCmd{}));
    EXPECT_EQ(login.Day, 1);
    game::RequestRewardLoginCmd day;
    day.Day = 1;
    EXPECT_EQ(Send(0, EOpCode::RequestRewardLoginCmd, day).debugMessage, "");
    EXPECT_EQ(Send(0, EOpCode::RequestRewardLoginCmd, day).debugMessage, "奖励已领取");
    auto cumulative = Parse<game::LoginCumulativeData>(
        Send(0, EOpCode::RequestLoginCumulativeDataCmd, game::RequestLoginCumulativeDataCmd{}));
    EXPECT_EQ(cumulative.Day, 1);
    game::RequestRewardLoginCumulativeCmd cday;
    // The daily and the cumulative login rewards keep separate records: day 1 can be claimed here
    // although the daily reward for day 1 is already taken.
    cday.Day = 1;
    EXPECT_EQ(Send(0, EOpCode::RequestRewardLoginCumulativeCmd, cday).debugMessage, "");
    EXPECT_EQ(Send(0, EOpCode::RequestRewardLoginCumulativeCmd, cday).debugMessage, "奖励已领取");
}

TEST_F(GameFlow, RankingsFollowReports) {
    RegisterAndLogin(0, "alice");
    RegisterAndLogin(1, "bob");
    // The third value is the score, 10 against 25; kills, deaths and assists stay at 0.
    const Seat alice{0, "alice", 10}, bob{1, "bob", 25};
    // One match serves both reports, since each player reports their own row of it.
    ASSERT_TRUE(PlayMatch({alice, bob}, 4001, "RPCClose", uint8_t{0}));
    EXPECT_EQ(Send(0, EOpCode::RequestBattleFinishedCmd, ReportOf(alice, 4001, 2)).debugMessage, "");
    auto report = ReportOf(bob, 4001);
    report.IsMvp = true;
    EXPECT_EQ(Send(1, EOpCode::RequestBattleFinishedCmd, report).debugMessage, "");
    game::RequestRanksDataCmd ask;
    ask.RankType = game::RankType::Fraction;
    auto ranks = Parse<game::ReturnRanksData>(Send(0, EOpCode::RequestRanksDataCmd, ask));
    // Checked with ASSERT, because the lines below index into the list.
    ASSERT_GE(ranks.RankDataList.size(), 2u);
    // Highest score first: bob's 25 comes before alice's 10, although alice reported first.
    EXPECT_EQ(ranks.RankDataList[0].ID, "bob");
    EXPECT_EQ(ranks.RankDataList[0].Value, 25);
    // Beside the list the reply carries the asker's own entry, which is alice's here, as the
    // request came from her connection.
    ASSERT_NE(ranks.RankData, nullptr);
    EXPECT_EQ(ranks.RankData->Value, 10);
    // Only bob's report claimed the MVP, so he must lead this ranking.
    ask.RankType = game::RankType::Mvp;
    EXPECT_EQ(Parse<game::ReturnRanksData>(Send(0, EOpCode::RequestRanksDataCmd, ask)).RankDataList[0].ID,
              "bob");

    game::RequestIntoPvECmd into;
    into.ID = 999999;
    EXPECT_EQ(Send(0, EOpCode::RequestIntoPvECmd, into).debugMessage, "关卡不存在");
    game::RequestStartGameCmd start;
    // Role 1001 is the hero a new account starts with, so starting with it is allowed.
    start.Role = 1001;
    EXPECT_EQ(Send(0, EOpCode::RequestStartGameCmd, start).debugMessage, "");
    start.Role = 1004;  // not owned
    EXPECT_EQ(Send(0, EOpCode::RequestStartGameCmd, start).debugMessage, "未拥有该英雄");
    game::RequestJointGameCmd join;
    join.UserID = "u1";
    EXPECT_EQ(Send(0, EOpCode::RequestJointGameCmd, join).debugMessage, "");
}

TEST_F(GameFlow, ReconnectionNeedsTheCurrentToken) {
    auto reply = RegisterAndLogin(0, "alice");
    // Copied out, because the token is compared and sent again long after this reply has been
    // dealt with.
    const std::string first = *reply.parameters.at(server::kSessionTokenKey).Get<std::string>();
    game::RequestReconnectionCmd re;
    re.Account = "alice";
    re.IsInGame = true;
    // Another connection naming alice without a token, or with a forged one, gets nothing.
    EXPECT_EQ(Send(1, EOpCode::RequestReconnectionCmd, re, "alice").debugMessage, "登录已失效，请重新登录");
    // The real token with one character added: matching its beginning must not be enough.
    EXPECT_EQ(Send(1, EOpCode::RequestReconnectionCmd, re, "alice", first + "0").debugMessage,
              "登录已失效，请重新登录");
    // Succeeds while client 0 is still connected, so the account moves from one live connection to
    // the other.
    auto back = Send(1, EOpCode::RequestReconnectionCmd, re, "alice", first);
    ASSERT_EQ(back.debugMessage, "");
    EXPECT_EQ(Parse<game::PlayerData>(back).Account, "alice");
    const std::string second = *back.parameters.at(server::kSessionTokenKey).Get<std::string>();
    EXPECT_NE(second, first);
    // Rotated: the first token is spent; and the old connection no longer holds the account.
    EXPECT_EQ(Send(1, EOpCode::RequestReconnectionCmd, re, "alice", first).debugMessage,
              "登录已失效，请重新登录");
    // Client 0 was not disconnected; it merely lost its login and is answered like a connection
    // that never had one.
    EXPECT_EQ(Send(0, EOpCode::RequestRedPointCmd, game::RequestRedPointCmd{}).debugMessage, "请先登录");
    // The second token has not been used yet, so after two days its age is the one reason left to
    // refuse it.
    now += 2 * 24 * 3600;  // expired
    EXPECT_EQ(Send(1, EOpCode::RequestReconnectionCmd, re, "alice", second).debugMessage,
              "登录已失效，请重新登录");
}

TEST_F(GameFlow, WrongPasswordsAreRateLimitedPerAccount) {
    RegisterAndLogin(0, "alice");
    game::RequestLoginCmd wrong;
    wrong.Account = "alice";
    wrong.Password = "guess";
    // Five failures are still answered as wrong passwords; the sixth attempt is refused before the
    // password counts, which is why the right one fails too.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Send(1, EOpCode::RequestLoginCmd, wrong).debugMessage, "账号或密码错误");
    game::RequestLoginCmd right = wrong;
    right.Password = "secret1";
    EXPECT_EQ(Send(1, EOpCode::RequestLoginCmd, right).debugMessage, "尝试次数过多，请稍后再试");
    // The lockout ends by itself once 61 seconds have passed on the fixture's clock; no good login
    // was needed to lift it.
    now += 61;
    EXPECT_EQ(Send(1, EOpCode::RequestLoginCmd, right).debugMessage, "");
}

TEST_F(GameFlow, AccountsSurviveARestartAndTheStoreIsPrivate) {
    TempDir data{"data"};
    // The fixture's first server had no data directory, so this boot gives the test a store on
    // disk, made before the account is registered.
    Boot(data.Path());
    RegisterAndLogin(0, "alice");
    game::RequestBuyItemCmd buy;
    buy.ShopID = 2000;
    buy.Index = 1;
    EXPECT_EQ(Send(0, EOpCode::RequestBuyItemCmd, buy).debugMessage, "");
    // Both files are checked while the server is running: in SQLite's write-ahead mode, committed
    // rows can sit in the -wal file before they reach the main one.
    for (const char* file : {"accounts.sqlite", "accounts.sqlite-wal"}) {
        struct stat st {};
        ASSERT_EQ(::stat((data / file).c_str(), &st), 0) << file;
        // Read and write for the owner and nothing for group or others; the mask drops the file
        // type bits from the mode.
        EXPECT_EQ(st.st_mode & 0777, 0600u) << file;
        std::ifstream in(data / file, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Searches the raw bytes, so the password would be found in whatever column or leftover
        // page it had been written to.
        EXPECT_EQ(text.find("secret1"), std::string::npos) << file;
    }

    Boot(data.Path());  // a new server on the same directory, nothing saved on the way out
    game::RequestLoginCmd login;
    login.Account = "alice";
    login.Password = "secret1";
    // The connection stayed up across the boot, but the new server has no login for it, so the
    // player logs in again.
    auto data1 = Parse<game::PlayerData>(Send(0, EOpCode::RequestLoginCmd, login));
    // 500 less the 300 paid: the purchase was on disk by the time it was acknowledged.
    EXPECT_EQ(data1.Attrib->Gem, 200);
}

}  // namespace
}  // namespace tumbleroo::test
