// Requests 1 to 5 and 13: registration, login, reconnection, the player card, another player's data
// and the lobby join notice. Nothing here logs a request's record: 1 and 2 carry passwords.
#include <algorithm>
#include <cctype>

#include "server/game/GameServerCalls.h"
#include "server/game/PasswordHash.h"
#include "server/game/Utf8.h"

namespace tumbleroo::server {
namespace {

// The shortest password the client makes itself: quick registration draws 5 digits.
constexpr size_t kMinPassword = 5;
constexpr size_t kMaxPassword = 64;

// What an unknown account's login is checked against, so that it costs a hash like a known one and
// its answer takes as long. The hash of random bytes nobody kept, at the interactive limits.
constexpr const char* kDummyHash =
    "$argon2id$v=19$m=65536,t=2,p=1$MHKtplVPIcWbPXK5icw6EQ$E0lkOH/h6oh62IsD9LH1jwYO8HrC3as+kz4kSg1dtJE";

bool ValidAccountName(const std::string& name) {
    return !name.empty() && name.size() <= 32 && std::all_of(name.begin(), name.end(), [](unsigned char ch) {
        return std::isalnum(ch) || ch == '_';
    });
}

bool ValidPassword(const std::string& password) {
    return password.size() >= kMinPassword && password.size() <= kMaxPassword;
}

std::string PairKey(const std::string& name, const std::string& address) {
    return name + '\n' + address;
}

}  // namespace

// A source that failed on this account too often is refused; so is any source that failed on it
// once the account as a whole has seen too many failures. A source without failures always gets
// its attempt, so strangers cannot lock the owner out.
bool GameServer::LoginAllowed(const std::string& name, const std::string& address, int64_t now) {
    const std::string pair = PairKey(name, address);
    if (!mPairLimiter.Allowed(pair, now)) return false;
    return mAccountLimiter.Allowed(name, now) || !mPairLimiter.Seen(pair, now);
}

// The hash runs off the loop; the name is held for the registration meanwhile.
void GameServer::OnRegister(Call& c) {
    const int64_t now = mNow();
    if (!mSourceLimiter.Allowed(c.address, now)) return Fail(c, Errors::kTooManyAttempts);
    game::RequestRegisterCmd req;
    if (!Read(c, req)) return;
    mSourceLimiter.Record(c.address, now);
    if (!ValidAccountName(req.Account)) return Fail(c, Errors::kBadAccountName);
    if (!ValidPassword(req.Password)) return Fail(c, Errors::kBadPassword);
    if (mAccounts.count(req.Account) || mRegistering.count(req.Account))
        return Fail(c, Errors::kAccountTaken);
    if (mAccounts.size() + mRegistering.size() >= mSettings.maxAccounts || !NextUserId())
        return Fail(c, Errors::kServerFull);
    if (mHashesInFlight >= mSettings.maxHashesInFlight) return Fail(c, Errors::kServerBusy);
    ++mHashesInFlight;
    mRegistering.insert(req.Account);
    c.deferred = true;
    auto hash = std::make_shared<std::optional<std::string>>();
    mHashWorkers->Submit([hash, password = req.Password] { *hash = HashPassword(password); },
                         [this, hash, connection = c.connection, code = c.code, name = req.Account] {
                             --mHashesInFlight;
                             mRegistering.erase(name);
                             FinishRegister(connection, code, name, std::move(*hash));
                         });
}

void GameServer::FinishRegister(engine::net::ConnectionId connection, uint8_t code, const std::string& name,
                                std::optional<std::string> hash) {
    if (!mConnections.count(connection)) return;  // gone while hashing: nothing was promised
    const engine::net::ParamTable none;
    Call c{connection, {}, code, none, nullptr, {}};
    const auto userId = NextUserId();
    if (!hash || !userId) {
        Fail(c, hash ? Errors::kServerFull : Errors::kServerError);
        Finish(c);
        return Resume(connection);
    }
    Account* account = NewAccount(name, std::move(*hash), *userId);
    RefreshDaily(*account, mTables, mNow());
    c.account = account;
    Ok(c);
    Finish(c, [this, connection, name] {
        Bind(connection, *mAccounts.at(name));
        Log(engine::net::LogLevel::Info,
            "game server: connection " + std::to_string(connection) + " registered");
    });
    Resume(connection);
}

void GameServer::OnLogin(Call& c) {
    const int64_t now = mNow();
    if (!mSourceLimiter.Allowed(c.address, now)) return Fail(c, Errors::kTooManyAttempts);
    game::RequestLoginCmd req;
    if (!Read(c, req)) return;
    mSourceLimiter.Record(c.address, now);
    if (!LoginAllowed(req.Account, c.address, now)) return Fail(c, Errors::kTooManyAttempts);
    if (req.Password.size() > kMaxPassword) return Fail(c, Errors::kWrongLogin);
    if (mHashesInFlight >= mSettings.maxHashesInFlight) return Fail(c, Errors::kServerBusy);
    auto it = mAccounts.find(req.Account);
    ++mHashesInFlight;
    c.deferred = true;
    auto verified = std::make_shared<bool>(false);
    mHashWorkers->Submit(
        [verified, hash = it == mAccounts.end() ? std::string(kDummyHash) : it->second->PasswordHash,
         password = req.Password,
         known = it != mAccounts.end()] { *verified = VerifyPassword(hash, password) && known; },
        [this, verified, connection = c.connection, code = c.code, name = req.Account, address = c.address] {
            --mHashesInFlight;
            FinishLogin(connection, code, name, address, *verified);
        });
}

void GameServer::FinishLogin(engine::net::ConnectionId connection, uint8_t code, const std::string& name,
                             const std::string& address, bool verified) {
    if (!mConnections.count(connection)) return;
    const int64_t now = mNow();
    const engine::net::ParamTable none;
    Call c{connection, address, code, none, nullptr, {}};
    auto it = mAccounts.find(name);
    // An unknown account and a wrong password answer alike, so the reply does not tell which names exist.
    if (!verified || it == mAccounts.end()) {
        if (it != mAccounts.end()) {
            mPairLimiter.Record(PairKey(name, address), now);
            mAccountLimiter.Record(name, now);
        }
        Log(engine::net::LogLevel::Info,
            "game server: connection " + std::to_string(connection) + " login refused");
        Fail(c, Errors::kWrongLogin);
        Finish(c);
        return Resume(connection);
    }
    if (mCommitting.count(name)) {
        // Its other session's change is not kept yet: this login goes on from what that leaves.
        mAfterCommit[name].push_back([=, this] { FinishLogin(connection, code, name, address, verified); });
        return;
    }
    Account& account = *it->second;
    mPairLimiter.Forget(PairKey(name, address));
    RefreshDaily(account, mTables, now);
    c.account = &account;
    Ok(c, *account.Data, mTokens.Issue(account.Name, now));
    Finish(c, [this, connection, name] {
        Bind(connection, *mAccounts.at(name));
        Log(engine::net::LogLevel::Info,
            "game server: connection " + std::to_string(connection) + " logged in");
    });
    Resume(connection);
}

void GameServer::OnReconnection(Call& c) {
    game::RequestReconnectionCmd req;
    if (!Read(c, req)) return;
    const int64_t now = mNow();
    auto it = mAccounts.find(req.Account);
    const auto tokenIt = c.params.find(kSessionTokenKey);
    const std::string* token = tokenIt == c.params.end() ? nullptr : tokenIt->second.Get<std::string>();
    if (it == mAccounts.end() || !token || !mTokens.Check(req.Account, *token, now)) {
        Log(engine::net::LogLevel::Info,
            "game server: connection " + std::to_string(c.connection) + " reconnection refused");
        return Fail(c, Errors::kReconnectRefused);
    }
    Account& account = *it->second;
    RefreshDaily(account, mTables, now);
    Bind(c.connection, account);
    c.account = &account;  // what the refresh changed is committed before the reply
    Ok(c, *account.Data, mTokens.Issue(account.Name, now));
}

void GameServer::OnUpdatePlayerName(Call& c) {
    game::RequestUpdatePlayerNameCmd req;
    if (!Read(c, req)) return;
    if (req.Name.empty() || req.Name.size() > 32 || req.Desc.size() > 256 || req.Avatar.size() > 64 ||
        req.Flags.size() > 64 || !ValidUtf8(req.Name) || !ValidUtf8(req.Desc) || !ValidUtf8(req.Avatar) ||
        !ValidUtf8(req.Flags))
        return Fail(c, Errors::kBadName);
    auto& attrib = *c.account->Data->Attrib;
    attrib.Name = req.Name;
    attrib.Desc = req.Desc;
    attrib.Avatar = req.Avatar;
    attrib.Flags = req.Flags;
    Ok(c);
}

void GameServer::OnPlayerData(Call& c) {
    game::RequestPlayerDataCmd req;
    if (!Read(c, req)) return;
    const Account* other = Find(req.Account);
    if (!other) return Fail(c, Errors::kNoSuchPlayer);
    Ok(c, *other->Data);
}

void GameServer::OnJointGame(Call& c) {
    game::RequestJointGameCmd req;
    if (!Read(c, req)) return;
    Ok(c);
}

}  // namespace tumbleroo::server
