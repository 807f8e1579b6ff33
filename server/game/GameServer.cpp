#include "server/game/GameServer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/proto/Json.h"
#include "server/game/GameServerCalls.h"

namespace tumbleroo::server {

using engine::net::LogLevel;
using game::EOpCode;

GameServer::GameServer(GameTables tables, SeedData seed, GameServerSettings settings,
                       std::function<int64_t()> nowSec, engine::net::LogSink log)
    : mTables(std::move(tables)),
      mSeed(std::move(seed)),
      mSettings(std::move(settings)),
      mNow(std::move(nowSec)),
      mLog(std::move(log)),
      mTokens(mSettings.tokenSecret, mSettings.tokenLifetimeSec),
      mConnectionLimiter(mSettings.attemptsPerConnection, mSettings.limitWindowSec),
      mAccountLimiter(mSettings.failuresPerAccount, mSettings.limitWindowSec),
      mRandom(mSettings.seed ? mSettings.seed : std::random_device{}()) {}

void GameServer::Log(LogLevel level, const std::string& text) const {
    if (mLog) mLog(level, text);
}

// One flat switch: every request goes to its handler; 1 to 3 are the only ones an unbound connection
// may make. Pushes (23-25) are server to client only, so a client sending one is refused like any
// unknown code.
void GameServer::OnOperation(::server::realtime::RealtimeServer& server,
                             const ::server::realtime::OperationContext& ctx, uint8_t code,
                             const engine::net::ParamTable& params) {
    Call c{server, ctx.connection, code, params, nullptr};
    if (auto it = mBound.find(ctx.connection); it != mBound.end()) {
        auto found = mAccounts.find(it->second);
        if (found != mAccounts.end()) c.account = found->second.get();
    }
    const auto op = static_cast<EOpCode>(code);
    if (!game::IsRequest(op)) {
        Fail(c, Errors::kUnknownOperation);
        return;
    }
    const bool opensSession = op == EOpCode::RequestRegisterCmd || op == EOpCode::RequestLoginCmd ||
                              op == EOpCode::RequestReconnectionCmd;
    if (!opensSession && !c.account) {
        Fail(c, Errors::kNotLoggedIn);
        return;
    }
    try {
        switch (op) {
            case EOpCode::RequestRegisterCmd:
                return OnRegister(c);
            case EOpCode::RequestLoginCmd:
                return OnLogin(c);
            case EOpCode::RequestReconnectionCmd:
                return OnReconnection(c);
            case EOpCode::RequestUpdatePlayerNameCmd:
                return OnUpdatePlayerName(c);
            case EOpCode::RequestPlayerDataCmd:
                return OnPlayerData(c);
            case EOpCode::RequestItemEquipedCmd:
                return OnItemEquiped(c);
            case EOpCode::RequestItemStrengthenCmd:
                return OnItemStrengthen(c);
            case EOpCode::RequestBuyItemCmd:
                return OnBuyItem(c);
            case EOpCode::RequestBuyLootBoxCmd:
                return OnBuyLootBox(c);
            case EOpCode::RequestRanksDataCmd:
                return OnRanksData(c);
            case EOpCode::RequestRedPointCmd:
                return OnRedPoint(c);
            case EOpCode::RequestStartGameCmd:
                return OnStartGame(c);
            case EOpCode::RequestJointGameCmd:
                return OnJointGame(c);
            case EOpCode::RequestBattleFinishedCmd:
                return OnBattleFinished(c);
            case EOpCode::RequestIntoPvECmd:
                return OnIntoPvE(c);
            case EOpCode::RequestDareFinishedCmd:
                return OnDareFinished(c);
            case EOpCode::RequestTaskListDataCmd:
                return OnTaskListData(c);
            case EOpCode::RequestPickupTaskRewardCmd:
                return OnPickupTaskReward(c);
            case EOpCode::RequestLoginDataCmd:
                return OnLoginData(c);
            case EOpCode::RequestRewardLoginCmd:
                return OnRewardLogin(c);
            case EOpCode::RequestLoginCumulativeDataCmd:
                return OnLoginCumulativeData(c);
            case EOpCode::RequestRewardLoginCumulativeCmd:
                return OnRewardLoginCumulative(c);
            default:
                return Fail(c, Errors::kUnknownOperation);
        }
    } catch (const std::exception& e) {
        // Our own fault, not the client's: logged without the request, answered, and the server goes on.
        Log(LogLevel::Error, "game server: operation " + std::to_string(code) + " failed: " + e.what());
        Fail(c, Errors::kServerError);
    }
}

void GameServer::OnConnectionClosed(engine::net::ConnectionId connection) {
    auto it = mBound.find(connection);
    if (it == mBound.end()) return;
    auto online = mOnline.find(it->second);
    if (online != mOnline.end() && online->second == connection) mOnline.erase(online);
    mBound.erase(it);
    mConnectionLimiter.Forget("c" + std::to_string(connection));
}

void GameServer::OnRefusedOperation(::server::realtime::RealtimeServer& server,
                                    const ::server::realtime::OperationContext& ctx, uint8_t code,
                                    ::server::realtime::RefusedOperation why) {
    const engine::net::ParamTable none;
    Call c{server, ctx.connection, code, none, nullptr};
    Fail(c, why == ::server::realtime::RefusedOperation::Reserved ? Errors::kUnknownOperation
                                                                  : Errors::kMalformed);
}

void GameServer::Fail(Call& c, const std::string& error) {
    Reply r;
    r.code = c.code;
    r.returnCode = 1;
    r.debugMessage = error;
    c.server.SendOperationResponse(c.connection, r);
}

void GameServer::Ok(Call& c) {
    Reply r;
    r.code = c.code;
    c.server.SendOperationResponse(c.connection, r);
}

void GameServer::Push(Call& c, const Changed& changed) {
    if (!c.account) return;
    mDirty = true;
    auto send = [&](EOpCode code, const auto& record) {
        Reply r;
        r.code = static_cast<uint8_t>(code);
        const std::string bytes = engine::proto::Encode(record);
        r.parameters[static_cast<uint8_t>(game::EOpCodeKey::Data)] =
            engine::net::Bytes(bytes.begin(), bytes.end());
        c.server.SendOperationResponse(c.connection, r);
    };
    const auto& data = *c.account->Data;
    if (changed.attrib) send(EOpCode::PushUserAttribCmd, *data.Attrib);
    if (changed.bag) send(EOpCode::PushBackPackageCmd, *data.Packages->BackPack);
    if (changed.pve) send(EOpCode::PushPveRecordsCmd, *data.PveRecords);
}

// One session per account: a new login takes the account from the connection that had it, which then
// acts as logged out.
void GameServer::Bind(engine::net::ConnectionId connection, Account& account) {
    if (auto old = mBound.find(connection); old != mBound.end()) mOnline.erase(old->second);
    if (auto other = mOnline.find(account.Name); other != mOnline.end()) mBound.erase(other->second);
    mBound[connection] = account.Name;
    mOnline[account.Name] = connection;
}

Account* GameServer::NewAccount(const std::string& name, std::string hash) {
    auto account = std::make_unique<Account>();
    account->Name = name;
    account->PasswordHash = std::move(hash);
    auto& data = *account->Data;
    data.Account = name;
    data.UserID = mNextUserId++;
    auto& attrib = *data.Attrib;
    attrib.Name = name;
    attrib.Avatar = mSeed.avatar;
    attrib.Flags = mSeed.flags;
    attrib.Level = mSeed.level;
    attrib.Gold = mSeed.gold;
    attrib.Gem = mSeed.gem;
    attrib.Role = mSeed.role;
    auto& bag = *data.Packages->BackPack;
    for (const auto& seed : mSeed.items) {
        if (!mTables.Item(seed.baseId)) {
            Log(LogLevel::Warning,
                "game server: seed item " + std::to_string(seed.baseId) + " has no ItemBase row");
            continue;
        }
        if (game::Item* item = game::AddToBag(bag, seed.baseId, seed.num).item.get(); item && seed.equipped)
            item->Attrib->Equiped = 1;
    }
    Account* raw = account.get();
    mAccounts[name] = std::move(account);
    mDirty = true;
    return raw;
}

const Account* GameServer::Find(const std::string& name) const {
    auto it = mAccounts.find(name);
    return it == mAccounts.end() ? nullptr : it->second.get();
}

bool GameServer::Load(std::string& error) {
    if (mSettings.dataFile.empty()) return true;
    std::ifstream in(mSettings.dataFile, std::ios::binary);
    if (!in) return true;  // first run
    std::stringstream text;
    text << in.rdbuf();
    AccountFile file;
    if (!engine::proto::FromJson(text.str(), file, error)) {
        error = mSettings.dataFile.string() + ": " + error;
        return false;
    }
    mAccounts.clear();
    mBound.clear();
    mOnline.clear();
    for (auto& account : file.Accounts) {
        if (account.Name.empty() || !account.Data) continue;
        mNextUserId = std::max(mNextUserId, account.Data->UserID + 1);
        std::string name = account.Name;
        mAccounts[name] = std::make_unique<Account>(std::move(account));
    }
    mDirty = false;
    return true;
}

// Written beside the target and renamed over it, so a crash leaves the old file or the new one,
// never half of one; created 0600 because it holds the password hashes.
bool GameServer::Save(std::string& error) {
    if (mSettings.dataFile.empty()) return true;
    AccountFile file;
    for (const auto& [name, account] : mAccounts) file.Accounts.push_back(*account);
    const std::string text = engine::proto::ToJson(file);
    const std::string temp = mSettings.dataFile.string() + ".tmp";
    const mode_t old = ::umask(077);
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    ::umask(old);
    if (!f) {
        error = temp + ": cannot be written";
        return false;
    }
    ::fchmod(fileno(f), 0600);
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    const bool flushed = std::fflush(f) == 0 && ::fsync(fileno(f)) == 0;
    std::fclose(f);
    if (!written || !flushed || std::rename(temp.c_str(), mSettings.dataFile.c_str()) != 0) {
        std::remove(temp.c_str());
        error = mSettings.dataFile.string() + ": cannot be written";
        return false;
    }
    mDirty = false;
    return true;
}

bool GameServer::SaveIfDirty(std::string& error) {
    return !mDirty || Save(error);
}

}  // namespace tumbleroo::server
