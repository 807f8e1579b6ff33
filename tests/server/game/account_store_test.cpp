// [server][game] The account store under faults: a change is acknowledged only once committed, a
// failed commit is refused and forgotten, an accounts file of earlier versions is imported once, and
// a data directory that takes no file keeps the server from starting.
// The harness first: it names ::server, which tumbleroo::server would hide inside tumbleroo::test.
#include "tests/server/game/GameFlowFixture.h"

#include <sqlite3.h>

#include "engine/proto/Json.h"
#include "server/game/AccountStore.h"
#include "server/game/DataDirectory.h"
#include "tests/support/FaultyVfs.h"

namespace tumbleroo::test {
namespace {

using game::EOpCode;

class AccountStoreFaults : public GameFlow {
protected:
    AccountStoreFaults() : GameFlow(2) {
        FaultyVfs::Get();
        Boot(data.Path(), {}, FaultyVfs::kName);
    }
    ~AccountStoreFaults() override { FaultyVfs::Get().Arm(false); }
    TempDir data{"data"};
};

TEST_F(AccountStoreFaults, ACommitThatFailsIsRefusedAndForgotten) {
    RegisterAndLogin(0, "alice");
    game::RequestBuyItemCmd buy;  // a hero for 300 gems
    buy.ShopID = 2000;
    buy.Index = 1;
    FaultyVfs::Get().Arm(true);
    EXPECT_EQ(Send(0, EOpCode::RequestBuyItemCmd, buy).debugMessage, "服务器内部错误");
    EXPECT_TRUE(pushes.empty()) << "a push told of a change that was not kept";
    EXPECT_EQ(Stored("alice").Data->Attrib->Gem, 500);
    game::RequestRegisterCmd reg;
    reg.Account = "bob";
    reg.Password = "secret1";
    EXPECT_EQ(Send(1, EOpCode::RequestRegisterCmd, reg).debugMessage, "服务器内部错误");
    EXPECT_EQ(game->Find("bob"), nullptr);
    EXPECT_NE(log.find("not kept"), std::string::npos);

    FaultyVfs::Get().Arm(false);
    EXPECT_EQ(Send(1, EOpCode::RequestRegisterCmd, reg).debugMessage, "");
    EXPECT_EQ(Send(0, EOpCode::RequestBuyItemCmd, buy).debugMessage, "");
    Boot(data.Path(), {}, FaultyVfs::kName);
    EXPECT_EQ(Stored("alice").Data->Attrib->Gem, 200);
    EXPECT_NE(game->Find("bob"), nullptr);
}

TEST_F(GameFlow, AnAccountsFileIsImportedOnceAndTheLargestUserIdDoesNotWrap) {
    TempDir data{"data"};
    server::AccountFile file;
    server::Account last;
    last.Name = "last";
    last.Data->Account = "last";
    last.Data->UserID = 2147483647;
    file.Accounts.push_back(last);
    data.Write("accounts.json", engine::proto::ToJson(file));
    Boot(data.Path());
    EXPECT_FALSE(std::filesystem::exists(data / "accounts.json"));
    EXPECT_TRUE(std::filesystem::exists(data / "accounts.json.migrated"));
    ASSERT_NE(game->Find("last"), nullptr);
    game::RequestRegisterCmd reg;
    reg.Account = "next";
    reg.Password = "secret1";
    EXPECT_EQ(Send(0, EOpCode::RequestRegisterCmd, reg).debugMessage, "服务器账号已满");

    // A file that turns up again next to a store with accounts is left alone.
    data.Write("accounts.json", "{}");
    Boot(data.Path());
    EXPECT_NE(game->Find("last"), nullptr);
    EXPECT_NE(log.find("not imported"), std::string::npos);
}

TEST(AccountStore, ADataDirectoryThatTakesNoFileIsRefusedWithTheReason) {
    TempDir dir;
    dir.Write("file", "x");
    struct Case {
        std::filesystem::path directory;
        const char* reason;
    };
    // sysfs refuses new files even to root, which a chmod would not.
    for (const Case& c : {Case{"/sys", "Permission denied"}, Case{dir / "file" / "sub", "Not a directory"}}) {
        std::string error;
        EXPECT_FALSE(server::PrepareDataDirectory(c.directory, error)) << c.directory;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_NE(error.find(c.directory.string()), std::string::npos) << error;
    }
    std::string error;
    EXPECT_TRUE(server::PrepareDataDirectory(dir / "new", error)) << error;
}

TEST(AccountStore, ARowThatDoesNotDecodeIsSkippedAndTheRestLoads) {
    TempDir dir;
    std::string error;
    auto store = server::AccountStore::Open(dir / "a.sqlite", error);
    ASSERT_TRUE(store) << error;
    server::Account good;
    good.Name = "good";
    ASSERT_TRUE(store->Put({{"good", 1, server::EncodeAccount(good)},
                            {"bad", 2, std::string("\x0a\xff\xff", 3)},
                            {"other", 3, server::EncodeAccount(good)}},
                           error))
        << error;
    std::vector<server::Account> accounts;
    std::vector<std::string> skipped;
    ASSERT_TRUE(store->LoadAll(accounts, skipped, error)) << error;
    ASSERT_EQ(accounts.size(), 1u);
    EXPECT_EQ(accounts[0].Name, "good");
    EXPECT_EQ(skipped.size(), 2u) << "a row naming another account is skipped too";
}

}  // namespace
}  // namespace tumbleroo::test
