#pragma once
// The game server behind the realtime service's custom operations: requests 1 to 22 and the pushes
// 23 to 25. An account is bound to a connection only by a successful registration (1), login (2) or
// reconnection with the current session token (3); every other request needs a bound connection and
// acts on that account, whatever parameter 0 names.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "engine/net/Log.h"
#include "server/game/Account.h"
#include "server/game/AccountRules.h"
#include "server/game/GameTables.h"
#include "server/game/LoginLimiter.h"
#include "server/game/MatchLedger.h"
#include "server/game/SeedData.h"
#include "server/game/SessionTokens.h"
#include "server/realtime/GameServerHandler.h"
#include "src/records/OpCode.h"

namespace tumbleroo::server {

// Parameter key of the session token: in the replies to 2 and 3 (the server gives it) and in
// request 3 (the client shows it).
constexpr uint8_t kSessionTokenKey = static_cast<uint8_t>(game::EOpCodeKey::Token);

struct GameServerSettings {
    std::string tokenSecret;  // at least 32 bytes
    int64_t tokenLifetimeSec = 24 * 3600;
    size_t attemptsPerConnection = 10;  // logins and registrations per window
    size_t failuresPerAccount = 5;      // wrong passwords per window
    int64_t limitWindowSec = 60;
    size_t maxAccounts = 100000;
    std::filesystem::path dataFile;  // empty: accounts live in memory only
    uint64_t seed = 0;               // loot-box draws; 0: from the system
};

class GameServer : public ::server::realtime::GameServerHandler {
public:
    GameServer(GameTables tables, SeedData seed, GameServerSettings settings, std::function<int64_t()> nowSec,
               engine::net::LogSink log = {});

    void OnOperation(::server::realtime::RealtimeServer& server,
                     const ::server::realtime::OperationContext& ctx, uint8_t code,
                     const engine::net::ParamTable& params) override;
    void OnRefusedOperation(::server::realtime::RealtimeServer& server,
                            const ::server::realtime::OperationContext& ctx, uint8_t code,
                            ::server::realtime::RefusedOperation why) override;
    void OnConnectionClosed(engine::net::ConnectionId connection) override;
    void OnRoomCall(const ::server::realtime::RoomView& room, int32_t actor, int32_t viewId,
                    const std::string& method, const std::vector<engine::net::Value>& args) override;
    void OnLeavingRoom(const ::server::realtime::RoomView& room, int32_t actor) override;

    // Persistence (--data). Load replaces the accounts; a missing file is an empty store.
    bool Load(std::string& error);
    bool Save(std::string& error);
    // Saves when something changed since the last save; the owner calls it from its loop.
    bool SaveIfDirty(std::string& error);

    const Account* Find(const std::string& name) const;
    // Whether token is the account's current session token (for the chat service; spends nothing).
    bool HoldsSession(const std::string& account, const std::string& token) const;
    size_t AccountCount() const { return mAccounts.size(); }

private:
    using Reply = engine::net::OperationResponse;
    struct Call {
        ::server::realtime::RealtimeServer& server;
        engine::net::ConnectionId connection;
        uint8_t code;
        const engine::net::ParamTable& params;
        Account* account;  // the bound one; null before login
    };

    // One handler per request; each answers with exactly one reply (Ok... or Fail).
    void OnRegister(Call& c);
    void OnLogin(Call& c);
    void OnReconnection(Call& c);
    void OnUpdatePlayerName(Call& c);
    void OnPlayerData(Call& c);
    void OnItemEquiped(Call& c);
    void OnItemStrengthen(Call& c);
    void OnBuyItem(Call& c);
    void OnBuyLootBox(Call& c);
    void OnRanksData(Call& c);
    void OnRedPoint(Call& c);
    void OnStartGame(Call& c);
    void OnJointGame(Call& c);
    void OnBattleFinished(Call& c);
    void OnIntoPvE(Call& c);
    void OnDareFinished(Call& c);
    void OnTaskListData(Call& c);
    void OnPickupTaskReward(Call& c);
    void OnLoginData(Call& c);
    void OnRewardLogin(Call& c);
    void OnLoginCumulativeData(Call& c);
    void OnRewardLoginCumulative(Call& c);

    // The request record under parameter 1; false (and the error reply sent) when it is malformed.
    template <class T>
    bool Read(Call& c, T& out);
    void Fail(Call& c, const std::string& error);
    void Ok(Call& c);
    template <class T>
    void Ok(Call& c, const T& record, const std::string& token = {});
    void Push(Call& c, const Changed& changed);

    void Bind(engine::net::ConnectionId connection, Account& account);
    Account* NewAccount(const std::string& name, std::string hash);
    void Log(engine::net::LogLevel level, const std::string& text) const;

    GameTables mTables;
    SeedData mSeed;
    GameServerSettings mSettings;
    std::function<int64_t()> mNow;
    engine::net::LogSink mLog;
    SessionTokens mTokens;
    LoginLimiter mConnectionLimiter, mAccountLimiter;
    std::mt19937_64 mRandom;
    std::map<std::string, std::unique_ptr<Account>> mAccounts;
    std::map<engine::net::ConnectionId, std::string> mBound;   // connection -> account name
    std::map<std::string, engine::net::ConnectionId> mOnline;  // account name -> connection
    MatchLedger mMatches;
    std::map<std::string, int32_t> mPveEntries;  // account name -> the PvE level it last entered
    int32_t mNextUserId = 1;
    bool mDirty = false;
};

}  // namespace tumbleroo::server
