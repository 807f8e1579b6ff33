// [server][game] What protects accounts and the server's loop: hashes off the loop with a budget per
// source and a cap in flight, failures counted per account and source, the same work for unknown
// accounts, and the checks on what players type.
#include "tests/server/game/GameFlowFixture.h"

namespace tumbleroo::test {
namespace {

using game::EOpCode;

// The default password matches the one RegisterAndLogin uses, so an account made either way opens
// with "secret1".
game::RequestRegisterCmd Registration(const std::string& name, const std::string& password = "secret1") {
    game::RequestRegisterCmd r;
    r.Account = name;
    r.Password = password;
    r.Version = "1.0";
    return r;
}

game::RequestLoginCmd Login(const std::string& name, const std::string& password) {
    game::RequestLoginCmd r;
    r.Account = name;
    r.Password = password;
    r.Version = "1.0";
    return r;
}

// Collects what a client has been answered for one operation, in order of arrival. An empty debug
// message means success and becomes "ok", so successes and refusals can be compared as one list.
std::vector<std::string> Replies(NetCluster& cluster, size_t client, EOpCode code) {
    std::vector<std::string> out;
    for (const auto& r : cluster.Events(client).responses)
        if (r.code == static_cast<uint8_t>(code))
            out.push_back(r.debugMessage.empty() ? "ok" : r.debugMessage);
    return out;
}

class AccountProtection : public GameFlow {
protected:
    // Four clients give a test an owner and up to three other sources. The base constructor has
    // already booted a server with default limits; tests that need others boot again before
    // registering anyone.
    AccountProtection() : GameFlow(4) {}
};

TEST_F(AccountProtection, ABystanderIsServedWhileRegistrationsHash) {
    Boot({}, [](server::GameServerSettings& s) { s.maxHashesInFlight = 2; });
    RegisterAndLogin(0, "bystander");
    // Held only now, because the bystander's own registration and login need their hashes to
    // finish.
    hashes.Hold(true);
    // Posted without waiting, since no reply can come while hashes are held. Of the six requests
    // two are hashing, one per connection, and the other four wait their turn.
    for (size_t client : {1, 2})
        for (int i = 0; i < 3; ++i)
            Post(client, EOpCode::RequestRegisterCmd,
                 Registration("p" + std::to_string(client) + "_" + std::to_string(i)));
    cluster.RunFrames(3);
    // One hash per connection at a time; the cap refuses a third source at once.
    EXPECT_EQ(hashes.Waiting(), 2u);
    EXPECT_EQ(Send(3, EOpCode::RequestRegisterCmd, Registration("p3")).debugMessage,
              "服务器繁忙，请稍后再试");

    game::RequestBuyItemCmd buy;
    buy.ShopID = 2000;
    buy.Index = 1;
    // Neither of these needs a hash, so both are answered while the hash workers stand still.
    EXPECT_EQ(Send(0, EOpCode::RequestBuyItemCmd, buy).debugMessage, "");
    EXPECT_EQ(Send(0, EOpCode::RequestRedPointCmd, game::RequestRedPointCmd{}).debugMessage, "");
    EXPECT_TRUE(Replies(cluster, 1, EOpCode::RequestRegisterCmd).empty());

    hashes.Hold(false);
    cluster.RunUntil([&] { return Replies(cluster, 2, EOpCode::RequestRegisterCmd).size() == 3; });
    for (size_t client : {1, 2}) {
        // The waiting requests were queued, not refused: after the release all three of each
        // connection succeed.
        EXPECT_EQ(Replies(cluster, client, EOpCode::RequestRegisterCmd),
                  (std::vector<std::string>{"ok", "ok", "ok"}));
        for (int i = 0; i < 3; ++i)
            EXPECT_NE(game->Find("p" + std::to_string(client) + "_" + std::to_string(i)), nullptr);
    }
}

TEST_F(AccountProtection, TheHashBudgetOfASourceSurvivesReconnecting) {
    // Ten failed logins use up the source's budget of hashes; the name does not exist, yet each
    // attempt is charged.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Send(1, EOpCode::RequestLoginCmd, Login("ghost", "wrong1")).debugMessage, "账号或密码错误");
    // A budget kept per connection would start afresh here, and the registration below would go
    // through.
    cluster.Client(1).DisconnectImmediately();
    cluster.RunFrames(2);
    ASSERT_TRUE(cluster.Connect(1));
    EXPECT_EQ(Send(1, EOpCode::RequestRegisterCmd, Registration("fresh")).debugMessage,
              "尝试次数过多，请稍后再试");
    // The same name from another source succeeds, so the refusal was about the source, and it left
    // no account behind.
    EXPECT_EQ(Send(2, EOpCode::RequestRegisterCmd, Registration("fresh")).debugMessage, "");
    // The server reads the fixture's clock, so the wait of 61 seconds is an addition.
    now += 61;
    EXPECT_EQ(Send(1, EOpCode::RequestLoginCmd, Login("fresh", "secret1")).debugMessage, "");
}

TEST_F(AccountProtection, StrangersFailuresDoNotLockTheOwnerOut) {
    Boot({}, [](server::GameServerSettings& s) {
        // Raised so that the hash budget does not step in before the failure counts this test is
        // about.
        s.attemptsPerSource = 100;
        s.failuresPerAccount = 10;
    });
    RegisterAndLogin(0, "alice");
    // Five failures from each of two strangers make ten, the limit set for the account.
    for (size_t stranger : {1, 2})
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(Send(stranger, EOpCode::RequestLoginCmd, Login("alice", "guess1")).debugMessage,
                      "账号或密码错误");
    // Each stranger is locked out, even with the right password...
    EXPECT_EQ(Send(1, EOpCode::RequestLoginCmd, Login("alice", "secret1")).debugMessage,
              "尝试次数过多，请稍后再试");
    // ... a source that failed once is too, now the account has seen too many failures ...
    EXPECT_EQ(Send(3, EOpCode::RequestLoginCmd, Login("alice", "guess1")).debugMessage, "账号或密码错误");
    // One failure would normally leave room for more tries; with the account past its limit it is
    // enough to shut this source out.
    EXPECT_EQ(Send(3, EOpCode::RequestLoginCmd, Login("alice", "secret1")).debugMessage,
              "尝试次数过多，请稍后再试");
    // ... and the owner's source, without failures, still gets in.
    EXPECT_EQ(Send(0, EOpCode::RequestLoginCmd, Login("alice", "secret1")).debugMessage, "");
}

TEST_F(AccountProtection, AGoodLoginForgetsTheSourcesFailures) {
    Boot({}, [](server::GameServerSettings& s) { s.attemptsPerSource = 100; });
    RegisterAndLogin(0, "alice");
    // Four failures are one short of the five that lock a source out. If the good login did not
    // clear them, the second round would reach five at its first typo and be refused at its next.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(Send(1, EOpCode::RequestLoginCmd, Login("alice", "typo1")).debugMessage,
                      "账号或密码错误")
                << "round " << round;
        EXPECT_EQ(Send(1, EOpCode::RequestLoginCmd, Login("alice", "secret1")).debugMessage, "")
            << "round " << round;
    }
}

TEST_F(AccountProtection, AnUnknownAccountCostsAHashLikeAKnownOne) {
    RegisterAndLogin(0, "alice");
    hashes.Hold(true);
    Post(1, EOpCode::RequestLoginCmd, Login("nobody", "secret1"));
    Post(2, EOpCode::RequestLoginCmd, Login("alice", "wrong11"));
    cluster.RunFrames(3);
    // Two waiting hashes show that the unknown name took the same path; a shortcut would leave one
    // waiting and an early reply to client 1.
    EXPECT_EQ(hashes.Waiting(), 2u);
    EXPECT_TRUE(Replies(cluster, 1, EOpCode::RequestLoginCmd).empty());
    hashes.Hold(false);
    cluster.RunFrames(3);
    EXPECT_EQ(Replies(cluster, 1, EOpCode::RequestLoginCmd), Replies(cluster, 2, EOpCode::RequestLoginCmd));
}

TEST_F(AccountProtection, PasswordsAndNamesAreCheckedOnTheServer) {
    EXPECT_EQ(Send(0, EOpCode::RequestRegisterCmd, Registration("short", "1234")).debugMessage,
              "密码长度须为5到64个字符");
    // Quick registration's own: five digits.
    RegisterAndLogin(0, "12345", "67890");
    struct Case {
        const char* what;
        std::string name;
        bool accepted;
    };
    // The limit counts bytes, not characters, and the text must be well-formed UTF-8. The four
    // Chinese characters take 12 bytes; the cut sequence is two bytes of a three-byte character.
    // The NUL case passes its length, or the string would end after "a".
    const std::vector<Case> cases = {
        {"Chinese", "玩家一号", true},
        {"markup, escaped by whoever shows it", "<color=red>x</color>", true},
        {"32 bytes", std::string(32, 'a'), true},
        {"33 bytes", std::string(33, 'a'), false},
        {"stray byte", "ab\xff", false},
        {"cut sequence", "\xe7\x8e", false},
        {"overlong slash", "\xc0\xaf", false},
        {"surrogate", "\xed\xa0\x80", false},
        {"past U+10FFFF", "\xf4\x90\x80\x80", false},
        {"NUL", std::string("a\0b", 3), false},
    };
    for (const auto& c : cases) {
        game::RequestUpdatePlayerNameCmd rename;
        rename.Name = c.name;
        EXPECT_EQ(Send(0, EOpCode::RequestUpdatePlayerNameCmd, rename).debugMessage.empty(), c.accepted)
            << c.what;
    }
    game::RequestUpdatePlayerNameCmd desc;
    desc.Name = "ok";
    desc.Desc = "\xff";
    EXPECT_EQ(Send(0, EOpCode::RequestUpdatePlayerNameCmd, desc).debugMessage, "名字不能为空且不超过32字节");
    // The last accepted name still stands, so none of the refused requests changed it, including
    // the one whose name was valid but whose description was not.
    EXPECT_EQ(Stored("12345").Data->Attrib->Name, std::string(32, 'a'));
}

}  // namespace
}  // namespace tumbleroo::test
