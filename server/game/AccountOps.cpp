// Requests 1 to 5 and 13: registration, login, reconnection, the player card, another player's data
// and the lobby join notice. Nothing here logs a request's record: 1 and 2 carry passwords.
#include <algorithm>
#include <cctype>

#include "server/game/GameServerCalls.h"
#include "server/game/PasswordHash.h"

namespace tumbleroo::server {
namespace {

bool ValidAccountName(const std::string& name) {
    return !name.empty() && name.size() <= 32 && std::all_of(name.begin(), name.end(), [](unsigned char ch) {
        return std::isalnum(ch) || ch == '_';
    });
}

bool ValidPassword(const std::string& password) {
    return password.size() >= 4 && password.size() <= 64;
}

std::string ConnectionKey(engine::net::ConnectionId c) {
    return "c" + std::to_string(c);
}

}  // namespace

void GameServer::OnRegister(Call& c) {
    const int64_t now = mNow();
    const std::string connKey = ConnectionKey(c.connection);
    if (!mConnectionLimiter.Allowed(connKey, now)) return Fail(c, Errors::kTooManyAttempts);
    game::RequestRegisterCmd req;
    if (!Read(c, req)) return;
    mConnectionLimiter.Record(connKey, now);
    if (!ValidAccountName(req.Account)) return Fail(c, Errors::kBadAccountName);
    if (!ValidPassword(req.Password)) return Fail(c, Errors::kBadPassword);
    if (mAccounts.count(req.Account)) return Fail(c, Errors::kAccountTaken);
    if (mAccounts.size() >= mSettings.maxAccounts) return Fail(c, Errors::kServerFull);
    auto hash = HashPassword(req.Password);
    if (!hash) return Fail(c, Errors::kServerError);
    Account* account = NewAccount(req.Account, std::move(*hash));
    RefreshDaily(*account, mTables, now);
    Bind(c.connection, *account);
    Log(engine::net::LogLevel::Info,
        "game server: connection " + std::to_string(c.connection) + " registered");
    Ok(c);
}

void GameServer::OnLogin(Call& c) {
    const int64_t now = mNow();
    const std::string connKey = ConnectionKey(c.connection);
    if (!mConnectionLimiter.Allowed(connKey, now)) return Fail(c, Errors::kTooManyAttempts);
    game::RequestLoginCmd req;
    if (!Read(c, req)) return;
    mConnectionLimiter.Record(connKey, now);
    const std::string accountKey = "a" + req.Account;
    if (!mAccountLimiter.Allowed(accountKey, now)) return Fail(c, Errors::kTooManyAttempts);
    auto it = mAccounts.find(req.Account);
    // An unknown account and a wrong password answer alike, so the reply does not tell which names exist.
    if (it == mAccounts.end() || !VerifyPassword(it->second->PasswordHash, req.Password)) {
        if (it != mAccounts.end()) mAccountLimiter.Record(accountKey, now);
        Log(engine::net::LogLevel::Info,
            "game server: connection " + std::to_string(c.connection) + " login refused");
        return Fail(c, Errors::kWrongLogin);
    }
    Account& account = *it->second;
    mAccountLimiter.Forget(accountKey);
    RefreshDaily(account, mTables, now);
    Bind(c.connection, account);
    mDirty = true;
    Log(engine::net::LogLevel::Info,
        "game server: connection " + std::to_string(c.connection) + " logged in");
    Ok(c, *account.Data, mTokens.Issue(account.Name, now));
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
    Ok(c, *account.Data, mTokens.Issue(account.Name, now));
}

void GameServer::OnUpdatePlayerName(Call& c) {
    game::RequestUpdatePlayerNameCmd req;
    if (!Read(c, req)) return;
    if (req.Name.empty() || req.Name.size() > 32 || req.Desc.size() > 256 || req.Avatar.size() > 64 ||
        req.Flags.size() > 64)
        return Fail(c, Errors::kBadName);
    auto& attrib = *c.account->Data->Attrib;
    attrib.Name = req.Name;
    attrib.Desc = req.Desc;
    attrib.Avatar = req.Avatar;
    attrib.Flags = req.Flags;
    mDirty = true;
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
