// The game-server protocol end to end: a client world sends through its session component and the
// realtime service to a scripted game server, and the replies and pushes come back the same way.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "src/net/PlayerDataManager.h"
#include "src/net/RequestSender.h"
#include "src/records/Records.h"
#include "tests/src/net/NetTestSupport.h"

namespace {

using namespace game;
using namespace tumbleroo::test;
using engine::net::OperationResponse;
using ::testing::ElementsAre;

// The scripted server and the wire use the raw byte of a code, so the enum values are cast once
// here.
constexpr auto kLogin = static_cast<std::uint8_t>(EOpCode::RequestLoginCmd);
constexpr auto kPlayerData = static_cast<std::uint8_t>(EOpCode::RequestPlayerDataCmd);

// ItemBase is left unset, as in a record from the server, so a row found later must have been
// resolved by the client.
std::shared_ptr<Item> MakeItem(int id, int baseID, int equiped = 0, int level = 1) {
    auto item = std::make_shared<Item>();
    item->ID = id;
    item->BaseID = baseID;
    item->Num = 1;
    item->Attrib->Equiped = equiped;
    item->Attrib->Level = level;
    return item;
}

// Builds the record a login reply carries. Fields not set here keep their defaults.
PlayerData Account(const std::string& name, int gold, std::vector<std::shared_ptr<Item>> items = {}) {
    PlayerData data;
    data.Account = name;
    data.UserID = 7;
    data.Attrib->Name = name + "-name";
    data.Attrib->Gold = gold;
    for (auto& item : items) data.Packages->BackPack->Items.InsertOrAssign(item->ID, item);
    // Callers number their items from 1, so the count is also the highest id and the next free id
    // follows Key.
    data.Packages->BackPack->Key = static_cast<int>(items.size());
    return data;
}

// What the login window does with the reply: an error goes to the error box, else the cache.
struct LoginWindow : RequestSender {
    std::vector<std::string> errors;
    int logins = 0;
    void Login(const std::string& account) {
        RequestLoginCmd request(account, "pw", "1.0", "user-1");
        // The handler captures this, so the window must live until the reply arrives; the fixture
        // keeps it as a member for that.
        Request(EOpCode::RequestLoginCmd, request,
                [this](const std::string& error, const Response& response) {
                    if (!error.empty()) {
                        errors.push_back(error);
                        return;
                    }
                    ++logins;
                    // Parse can give null, and OnPlayerData refuses null and keeps what is cached,
                    // so no check is needed in between.
                    PlayerDataManager::Instance().OnPlayerData(response.Parse<PlayerData>());
                });
    }
};

class NetProtocol : public ClientWorld {
protected:
    // The cache belongs to the current world, so it has to be read inside world 0; read elsewhere,
    // Instance() would give another world's cache. The returned pointer stays valid outside.
    std::shared_ptr<PlayerData> Cached() {
        return In([] { return PlayerDataManager::Instance().Data(); });
    }
    // Logs in through the window with a scripted reply and returns once the cache is filled. The
    // script stays installed afterwards until a test replaces it.
    void LogIn(const std::string& account, int gold, std::vector<std::shared_ptr<Item>> items = {}) {
        // The script is stored in the server and may run after this call, so it captures its
        // arguments by copy.
        server.On(kLogin,
                  [=](const ReceivedOperation&) { return ReplyWith(kLogin, Account(account, gold, items)); });
        In([&] {
            window.Login(account);
            return 0;
        });
        // Either outcome ends the wait, so a refused login fails at the next line with its error
        // text instead of running out the wait.
        ASSERT_TRUE(cluster.RunUntil([&] { return window.logins + window.errors.size() > 0; }));
        ASSERT_TRUE(window.errors.empty()) << window.errors.front();
        // Without the reset, a second LogIn in the same test would find the old count and return
        // before its own reply came.
        window.logins = 0;
    }
    LoginWindow window;
};

TEST_F(NetProtocol, LoginRoadFillsTheCacheAndLaterRequestsCarryTheAccount) {
    LogIn("alice", 50, {MakeItem(1, kHeroA, 1), MakeItem(2, kUnknown)});
    ASSERT_EQ(server.Received().size(), 1u);
    const ReceivedOperation& login = server.Received()[0];
    EXPECT_EQ(login.code, kLogin);
    EXPECT_EQ(login.Account(), "");  // nothing cached yet
    auto sent = login.Record<RequestLoginCmd>();
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->Account, "alice");
    EXPECT_EQ(sent->Password, "pw");
    EXPECT_EQ(sent->Version, "1.0");
    EXPECT_EQ(sent->UserID, "user-1");

    // This pointer is kept across the second login to show below that the cache swaps in a new
    // record and does not write into the old one.
    auto cached = Cached();
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->Account, "alice");
    EXPECT_EQ(cached->Attrib->Gold, 50);
    // Rows are resolved on arrival; the unknown one is kept without a row, with one error.
    ASSERT_TRUE(cached->Packages->BackPack->FindItemByID(1)->ItemBase);
    EXPECT_EQ(cached->Packages->BackPack->FindItemByID(1)->ItemBase->ID, kHeroA);
    EXPECT_FALSE(cached->Packages->BackPack->FindItemByID(2)->ItemBase);
    EXPECT_EQ(LogCount("Item: 找不到表格数据ItemBase ID:9999"), 1u);

    // After login the cached account travels as parameter 0, and a new login replaces the cache whole.
    LogIn("alice", 80);
    ASSERT_EQ(server.Received().size(), 2u);
    EXPECT_EQ(server.Received()[1].Account(), "alice");
    EXPECT_EQ(Cached()->Attrib->Gold, 80);
    EXPECT_TRUE(Cached()->Packages->BackPack->Items.empty());
    EXPECT_EQ(cached->Attrib->Gold, 50);  // an old reference reads the old record
}

TEST_F(NetProtocol, TwoRequestsOfOneCodeInFlightEachGetTheirOwnReply) {
    // The reply echoes the account that was asked for, so a reply handed to the wrong handler
    // shows up by its name.
    server.On(kPlayerData, [](const ReceivedOperation& op) {
        return ReplyWith(kPlayerData, Account(op.Record<RequestPlayerDataCmd>()->Account, 1));
    });
    // Holding the replies keeps both requests open at once, which is the situation under test.
    server.Hold(true);
    std::vector<std::string> got;
    // Makes a handler that records its tag, the error and the account. The tag is copied because
    // the handler outlives this call; got is shared by reference.
    auto handler = [&](const std::string& tag) {
        return [&, tag](const std::string& error, const Response& response) {
            auto data = response.Parse<PlayerData>();
            got.push_back(tag + ":" + error + ":" + (data ? data->Account : "null"));
        };
    };
    Send(EOpCode::RequestPlayerDataCmd, RequestPlayerDataCmd("bob"), handler("first"));
    Send(EOpCode::RequestPlayerDataCmd, RequestPlayerDataCmd("carol"), handler("second"));
    // The second request of a code logs that the key exists already, but it does not push out the
    // first: both handlers stay queued.
    EXPECT_EQ(LogCount("值已存在!尝试清除! Key:RequestPlayerDataCmd"), 1u);
    EXPECT_EQ(network->PendingHandlers(EOpCode::RequestPlayerDataCmd), 2u);
    ASSERT_TRUE(RunUntilReceived(2));
    server.Release();
    ASSERT_TRUE(cluster.RunUntil([&] { return got.size() == 2; }));
    // Replies are matched to handlers by order within their code. Release sends them in order of
    // arrival, so "first" gets bob's. The empty part between the colons is the error text, which
    // is empty on success.
    EXPECT_THAT(got, ElementsAre("first::bob", "second::carol"));
    EXPECT_EQ(network->PendingHandlers(EOpCode::RequestPlayerDataCmd), 0u);
    EXPECT_EQ(LogCount("操作响应未处理"), 0u);
}

TEST_F(NetProtocol, ARequestWithoutHandlerKeepsItsPlaceInLine) {
    server.On(kPlayerData, [](const ReceivedOperation& op) {
        return ReplyWith(kPlayerData, Account(op.Record<RequestPlayerDataCmd>()->Account, 1));
    });
    server.Hold(true);
    std::string got;
    // A null handler still takes a place in the queue. If it were left out, the first reply would
    // go to the next handler and got would be "nobody-reads".
    Send(EOpCode::RequestPlayerDataCmd, RequestPlayerDataCmd("nobody-reads"), nullptr);
    Send(EOpCode::RequestPlayerDataCmd, RequestPlayerDataCmd("dave"),
         [&](const std::string&, const Response& response) { got = response.Parse<PlayerData>()->Account; });
    ASSERT_TRUE(RunUntilReceived(2));
    server.Release();
    ASSERT_TRUE(cluster.RunUntil([&] { return !got.empty(); }));
    EXPECT_EQ(got, "dave");
    // The reply without a reader is logged as unhandled although it succeeded. The 5 is the number
    // of RequestPlayerDataCmd.
    EXPECT_EQ(LogCount("操作响应未处理: OperationResponse 5: ReturnCode: 0."), 1u);
}

// One reply and what the handler should see of it: debugMessage, returnCode and data shape the
// reply, wantError and wantRecord are the handler's view, and the two are judged apart, so an
// error may come together with a record.
struct ReplyCase {
    const char* name;
    std::uint8_t code;
    std::string debugMessage;
    std::int16_t returnCode;
    // What the reply holds under key 1: a good record, nothing, bytes that do not decode, or a
    // string where Bytes belong.
    enum { Record, NoRecord, Garbage, WrongType } data;
    std::string wantError;
    bool wantRecord;
    const char* wantLog;  // "" for none
};

void PrintTo(const ReplyCase& c, std::ostream* os) {
    *os << c.name;
}

class NetProtocolReply : public NetProtocol, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(NetProtocolReply, HandlerSeesTheErrorTextAndTheRecord) {
    const ReplyCase& c = GetParam();
    // There must be an account in the cache first, or the last check could not show that a bad
    // reply leaves it alone.
    LogIn("alice", 5);
    server.On(c.code, [&](const ReceivedOperation&) {
        // The record names "zed", not the cached "alice", so a reply that slipped into the cache
        // would be seen. Each case then spoils this good reply as it needs; for login codes the
        // script replaces the one LogIn installed.
        OperationResponse r = ReplyWith(c.code, Account("zed", 9));
        if (c.data == ReplyCase::NoRecord) r.parameters.clear();
        if (c.data == ReplyCase::Garbage)
            r.parameters[1] = engine::net::Value(engine::net::Bytes{0x1a, 0x7f, 0x01});
        if (c.data == ReplyCase::WrongType) r.parameters[1] = engine::net::Value(std::string("zed"));
        r.debugMessage = c.debugMessage;
        r.returnCode = c.returnCode;
        return r;
    });
    bool called = false;
    std::string error;
    std::shared_ptr<PlayerData> record;
    auto handler = [&](const std::string& e, const Response& response) {
        called = true;
        error = e;
        record = response.Parse<PlayerData>();
    };
    // Login has its own request record, so it needs a call of its own; the other cases all send
    // RequestPlayerDataCmd.
    if (c.code == kLogin)
        Send(EOpCode::RequestLoginCmd, RequestLoginCmd("alice", "pw", "1.0", "u"), handler);
    else
        Send(static_cast<EOpCode>(c.code), RequestPlayerDataCmd("zed"), handler);
    ASSERT_TRUE(cluster.RunUntil([&] { return called; }));
    EXPECT_EQ(error, c.wantError);
    EXPECT_EQ(record != nullptr, c.wantRecord);
    // An empty wantLog starts with the terminating zero, which skips the check. At least one line
    // is asked for, not exactly one, because the handler parses the reply as well.
    if (*c.wantLog) EXPECT_GE(LogCount(c.wantLog), 1u) << c.wantLog;
    // Whatever the login reply held, the account cached before stays until a good login replaces it.
    EXPECT_EQ(Cached()->Account, "alice");
}

// The cases fix the order in which the error is chosen. Server text comes first, even with return
// code 0. Next comes a return code other than 0: 5 without text gives ReturnCodeError(5), and the
// record can still be read. Last, a login that succeeds without a usable PlayerData gets
// kNoPlayerDataError, while other codes give an empty error and a null record. So a refused
// password keeps its own text although it has no record.
INSTANTIATE_TEST_SUITE_P(
    Cases, NetProtocolReply,
    ::testing::Values(
        ReplyCase{"ServerErrorText", kPlayerData, "账号不存在", 1, ReplyCase::NoRecord, "账号不存在", false,
                  ""},
        ReplyCase{"ErrorTextWinsOverRecord", kPlayerData, "忙", 0, ReplyCase::Record, "忙", true, ""},
        ReplyCase{"ReturnCodeWithoutText", kPlayerData, "", 5, ReplyCase::Record,
                  NetworkManager::ReturnCodeError(5), true, "operation 5 failed"},
        ReplyCase{"SuccessWithoutRecord", kPlayerData, "", 0, ReplyCase::NoRecord, "", false, ""},
        ReplyCase{"SuccessWithBadBytes", kPlayerData, "", 0, ReplyCase::Garbage, "", false,
                  "Response: 数据解析失败!"},
        ReplyCase{"SuccessWithWrongValueType", kPlayerData, "", 0, ReplyCase::WrongType, "", false, ""},
        ReplyCase{"LoginWithoutRecordIsRefused", kLogin, "", 0, ReplyCase::NoRecord,
                  NetworkManager::kNoPlayerDataError, false, "RequestLoginCmd 的回复没有玩家数据"},
        ReplyCase{"LoginWithBadBytesIsRefused", kLogin, "", 0, ReplyCase::Garbage,
                  NetworkManager::kNoPlayerDataError, false, "Response: 数据解析失败!"},
        ReplyCase{"LoginErrorKeepsItsText", kLogin, "密码错误", 2, ReplyCase::NoRecord, "密码错误", false,
                  ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NetProtocol, RefusedLoginKeepsTheCacheThroughTheWindow) {
    LogIn("alice", 5);
    // The scripted server fills in the code itself, so an empty response arrives as a successful
    // login without a record.
    server.On(kLogin, [](const ReceivedOperation&) { return OperationResponse{}; });
    In([&] {
        window.Login("alice");
        return 0;
    });
    ASSERT_TRUE(cluster.RunUntil([&] { return !window.errors.empty(); }));
    // The session component turns the missing record into an error, so the window takes its error
    // branch and never calls OnPlayerData.
    EXPECT_THAT(window.errors, ElementsAre(NetworkManager::kNoPlayerDataError));
    EXPECT_EQ(Cached()->Attrib->Gold, 5);
}

// One push and the state of the cache after it. emptyTable sends the push with its code but
// without a record.
struct PushCase {
    const char* name;
    EOpCode code;
    bool loggedIn;
    bool emptyTable;
    int wantGold;       // cached gold after the push (-1: nothing cached)
    int wantBagItems;   // cached bag size after the push
    int wantPveLevels;  // cached PvE entries after the push
};

void PrintTo(const PushCase& c, std::ostream* os) {
    *os << c.name;
}

class NetProtocolPush : public NetProtocol, public ::testing::WithParamInterface<PushCase> {};

TEST_P(NetProtocolPush, PatchesTheCache) {
    const PushCase& c = GetParam();
    if (c.loggedIn) {
        // This sets the starting values 5 gold, 1 bag item and 0 levels; each push may change only
        // its own part of them.
        LogIn("alice", 5, {MakeItem(1, kHeroA, 1)});
    } else {
        // Any request lets the scripted server learn the connection it pushes to.
        Send(EOpCode::RequestRedPointCmd, RequestRedPointCmd{}, nullptr);
        ASSERT_TRUE(RunUntilReceived(1));
        // The reply must have arrived before the log is cleared, or its line would be counted by
        // the last check of the test.
        cluster.RunFrames(3);
        cluster.World(0).ClearCapturedLog();  // its reply has no reader, which is logged
    }
    const auto code = static_cast<std::uint8_t>(c.code);
    OperationResponse push;
    if (c.code == EOpCode::PushUserAttribCmd) {
        UserAttrib attrib;
        attrib.Gold = 999;
        push = ReplyWith(code, attrib);
    } else if (c.code == EOpCode::PushBackPackageCmd) {
        Package bag;
        // The ids differ from the cached item 1, so a size of 2 shows the bag was replaced;
        // merging would give 3.
        bag.Items.InsertOrAssign(4, MakeItem(4, kWeapon));
        bag.Items.InsertOrAssign(5, MakeItem(5, kCoin));
        bag.Key = 5;
        push = ReplyWith(code, bag);
    } else {
        PveRecords records;
        auto level = std::make_shared<PveRecordData>();
        level->ID = 6001;
        records.List.InsertOrAssign(6001, level);
        push = ReplyWith(code, records);
    }
    if (c.emptyTable) push.parameters.clear();
    server.Push(push);
    // Several cases expect no change and so offer nothing to wait for; a fixed number of frames
    // serves them all.
    cluster.RunFrames(5);

    auto cached = Cached();
    if (c.wantGold < 0) {
        EXPECT_FALSE(cached);
    } else {
        ASSERT_TRUE(cached);
        EXPECT_EQ(cached->Attrib->Gold, c.wantGold);
        EXPECT_EQ(static_cast<int>(cached->Packages->BackPack->Items.size()), c.wantBagItems);
        EXPECT_EQ(static_cast<int>(cached->PveRecords->List.size()), c.wantPveLevels);
        // A pushed bag has its rows resolved like a logged-in one.
        for (const auto& [id, item] : cached->Packages->BackPack->Items) EXPECT_TRUE(item->ItemBase) << id;
    }
    // A push counts as handled even when it changes nothing, with an empty table or before login.
    EXPECT_EQ(LogCount("操作响应未处理"), 0u);
}

// A UserAttrib push moves gold from 5 to 999 and leaves the bag at 1. A BackPackage push leaves
// gold at 5 and gives 2 items. With an empty table the values stay 5, 1 and 0, and before login a
// push must not create a record.
INSTANTIATE_TEST_SUITE_P(
    Cases, NetProtocolPush,
    ::testing::Values(PushCase{"UserAttrib", EOpCode::PushUserAttribCmd, true, false, 999, 1, 0},
                      PushCase{"BackPackage", EOpCode::PushBackPackageCmd, true, false, 5, 2, 0},
                      PushCase{"PveRecords", EOpCode::PushPveRecordsCmd, true, false, 5, 1, 1},
                      PushCase{"UserAttribEmptyTable", EOpCode::PushUserAttribCmd, true, true, 5, 1, 0},
                      PushCase{"BackPackageEmptyTable", EOpCode::PushBackPackageCmd, true, true, 5, 1, 0},
                      PushCase{"UserAttribBeforeLogin", EOpCode::PushUserAttribCmd, false, false, -1, 0, 0},
                      PushCase{"BackPackageBeforeLogin", EOpCode::PushBackPackageCmd, false, false, -1, 0, 0},
                      PushCase{"PveRecordsBeforeLogin", EOpCode::PushPveRecordsCmd, false, false, -1, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NetProtocol, UnansweredCodesAreLoggedAndNothingElseHappens) {
    // The login also teaches the scripted server the connection its pushes go to.
    LogIn("alice", 5);
    OperationResponse stray;
    stray.code = static_cast<std::uint8_t>(EOpCode::RequestItemStrengthenCmd);
    stray.returnCode = 3;
    server.Push(stray);
    OperationResponse unknown;
    unknown.code = 99;
    server.Push(unknown);
    // The handler of the real login was used up inside LogIn, so a second login reply finds none
    // waiting. It must not reach the cache either.
    OperationResponse lateLogin;
    lateLogin.code = kLogin;
    lateLogin.parameters[static_cast<std::uint8_t>(EOpCodeKey::Token)] = std::string("tok-4f2a9c");
    server.Push(lateLogin);
    cluster.RunFrames(5);
    EXPECT_EQ(LogCount("E: 操作响应未处理: OperationResponse 7: ReturnCode: 3."), 1u);
    EXPECT_EQ(LogCount("E: 操作响应未处理: OperationResponse 99: ReturnCode: 0."), 1u);
    EXPECT_EQ(LogCount("E: 操作响应未处理: OperationResponse 2: ReturnCode: 0."), 1u);
    // The line for an unhandled response gives its code and return code but not its parameters,
    // since these can hold the session token. Keep it so when extending that message.
    EXPECT_EQ(LogCount("tok-4f2a9c"), 0u) << "the session token reached the log";
    EXPECT_EQ(Cached()->Attrib->Gold, 5);
}

// The codes have no script here, so both requests get an empty success reply and the second
// handler records "second" with an empty error.
TEST_F(NetProtocol, AThrowingHandlerFailsOnlyItsOwnReply) {
    std::vector<std::string> got;
    Send(EOpCode::RequestRedPointCmd, RequestRedPointCmd{},
         [](const std::string&, const Response&) { throw std::runtime_error("boom"); });
    Send(EOpCode::RequestRedPointCmd, RequestRedPointCmd{},
         [&](const std::string& error, const Response&) { got.push_back("second" + error); });
    ASSERT_TRUE(cluster.RunUntil([&] { return !got.empty(); }));
    EXPECT_THAT(got, ElementsAre("second"));
    // The exception is caught around the single handler and logged under the name of the command,
    // so the replies after it are still delivered.
    EXPECT_EQ(LogCount("NetworkManager: RequestRedPointCmd 异常: boom"), 1u);
}

TEST_F(NetProtocol, AHandlerMaySendTheNextRequestOfItsOwnCode) {
    std::vector<int> order;
    // A std::function by name, because a lambda held in auto cannot refer to itself.
    std::function<void(const std::string&, const Response&)> again = [&](const std::string&,
                                                                         const Response&) {
        order.push_back(static_cast<int>(order.size()));
        // The first reply makes the size 1 and the second makes it 2, and both send again; the
        // third makes it 3 and stops. That gives three requests in all, counting the one sent
        // below.
        if (order.size() < 3) network->Request(EOpCode::RequestRedPointCmd, RequestRedPointCmd{}, again);
    };
    Send(EOpCode::RequestRedPointCmd, RequestRedPointCmd{}, again);
    ASSERT_TRUE(cluster.RunUntil([&] { return order.size() == 3; }));
    cluster.RunFrames(5);
    EXPECT_THAT(order, ElementsAre(0, 1, 2));
    EXPECT_EQ(server.Received().size(), 3u);
    // No clash is logged, so a handler has left the queue before it is called. If it were removed
    // only afterwards, the new request would find its key taken.
    EXPECT_EQ(LogCount("值已存在"), 0u);
    EXPECT_EQ(LogCount("操作响应未处理"), 0u);
}

TEST_F(NetProtocol, NothingIsQueuedForARequestThatCouldNotBeSent) {
    // Inside the client's world: the session hears of the disconnection at once.
    In([&] {
        cluster.Client(0).DisconnectImmediately();
        return 0;
    });
    bool called = false;
    Send(EOpCode::RequestRedPointCmd, RequestRedPointCmd{},
         [&](const std::string&, const Response&) { called = true; });
    // A handler left behind by a failed send would stand first in line and take the reply of the
    // next request with this code.
    EXPECT_EQ(network->PendingHandlers(EOpCode::RequestRedPointCmd), 0u);
    EXPECT_EQ(LogCount("NetworkManager: 请求发送失败: RequestRedPointCmd"), 1u);
    // The handler is not called with an error either; the log line is the only sign that the
    // request was not sent.
    EXPECT_FALSE(called);
}

// A push code given to Request is refused before anything is sent or queued. A handler queued
// under it would otherwise wait for a reply that the server never owes.
TEST_F(NetProtocol, PushCodesAreNotRequests) {
    Send(EOpCode::PushUserAttribCmd, RequestRedPointCmd{}, [](const std::string&, const Response&) {});
    cluster.RunFrames(5);
    EXPECT_TRUE(server.Received().empty());
    EXPECT_EQ(network->PendingHandlers(EOpCode::PushUserAttribCmd), 0u);
}

TEST_F(NetProtocol, ClearingPendingHandlersDropsThemAll) {
    // The replies are held so that both handlers are still waiting when they are cleared. Two
    // different codes are used to show that the clearing is not limited to one.
    server.Hold(true);
    int called = 0;
    Send(EOpCode::RequestRedPointCmd, RequestRedPointCmd{},
         [&](const std::string&, const Response&) { ++called; });
    Send(EOpCode::RequestTaskListDataCmd, RequestTaskListDataCmd{},
         [&](const std::string&, const Response&) { ++called; });
    ASSERT_TRUE(RunUntilReceived(2));
    In([&] {
        network->ClearPendingHandlers();
        return 0;
    });
    server.Release();
    cluster.RunFrames(5);
    EXPECT_EQ(called, 0);
    // Clearing does not call back the requests: their replies still arrive, find no handler and
    // are logged, one line each.
    EXPECT_EQ(LogCount("操作响应未处理"), 2u);
}

TEST(NetProtocolWindow, WithoutASessionComponentNothingIsSent) {
    // A bare world without a NetworkManager. It is declared before its scope, so the scope ends
    // first and the world is not destroyed while current.
    engine::World world;
    // Capturing has to be on before the request, since the only trace the request leaves is its
    // log line.
    world.CaptureLog(true);
    engine::World::Scope scope(world);
    struct Window : RequestSender {
    } window;
    bool called = false;
    // RequestSender looks for the session component of the current world. Finding none, it logs
    // and drops the request, and the handler is never called, so a window must not count on an
    // answer.
    window.Request(EOpCode::RequestRedPointCmd, RequestRedPointCmd{},
                   [&](const std::string&, const Response&) { called = true; });
    EXPECT_FALSE(called);
    EXPECT_TRUE(world.LogContains("NetworkManager: 没有会话组件, 请求未发送: RequestRedPointCmd"));
}

}  // namespace
