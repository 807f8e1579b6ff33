#pragma once
// The game server behind the realtime service's custom operations: requests 1 to 22 and the pushes
// 23 to 25. An account is bound to a connection only by a successful registration (1), login (2) or
// reconnection with the current session token (3); every other request needs a bound connection and
// acts on that account, whatever parameter 0 names.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/net/Log.h"
#include "server/game/Account.h"
#include "server/game/AccountRules.h"
#include "server/game/AccountStore.h"
#include "server/game/GameTables.h"
#include "server/game/LoginLimiter.h"
#include "server/game/MatchLedger.h"
#include "server/game/SeedData.h"
#include "server/game/SessionTokens.h"
#include "server/game/Workers.h"
#include "server/realtime/GameServerHandler.h"
#include "src/records/OpCode.h"

namespace tumbleroo::server {

// Parameter key of the session token: in the replies to 2 and 3 (the server gives it) and in
// request 3 (the client shows it).
constexpr uint8_t kSessionTokenKey = static_cast<uint8_t>(game::EOpCodeKey::Token);

struct GameServerSettings {
    std::string tokenSecret;  // at least 32 bytes
    int64_t tokenLifetimeSec = 24 * 3600;
    // Logins and registrations per source address per window, whatever its connections: each costs
    // a password hash.
    size_t attemptsPerSource = 10;
    // Wrong passwords for one account from one source per window.
    size_t failuresPerSource = 5;
    // Wrong passwords for one account from every source per window; past it, only sources that have
    // not failed on it are heard, so the owner still gets in.
    size_t failuresPerAccount = 20;
    int64_t limitWindowSec = 60;
    size_t maxHashesInFlight = 8;   // over the whole server; more waiting is refused as busy
    size_t maxQueuedRequests = 64;  // per connection, while its earlier request waits for a hash or commit
    size_t maxAccounts = 100000;
    std::filesystem::path dataDirectory;  // empty: accounts live in memory only
    uint64_t seed = 0;                    // loot-box draws; 0: from the system
};

class GameServer : public ::tumbleroo::server::realtime::GameServerHandler {
public:
    GameServer(GameTables tables, SeedData seed, GameServerSettings settings, std::function<int64_t()> nowSec,
               engine::net::LogSink log = {});

    void OnOperation(::tumbleroo::server::realtime::RealtimeServer& server,
                     const ::tumbleroo::server::realtime::OperationContext& ctx, uint8_t code,
                     const engine::net::ParamTable& params) override;
    void OnRefusedOperation(::tumbleroo::server::realtime::RealtimeServer& server,
                            const ::tumbleroo::server::realtime::OperationContext& ctx, uint8_t code,
                            ::tumbleroo::server::realtime::RefusedOperation why) override;
    void OnConnectionClosed(engine::net::ConnectionId connection) override;
    void OnRoomCall(const ::tumbleroo::server::realtime::RoomView& room, int32_t actor, int32_t viewId,
                    const std::string& method, const std::vector<engine::net::Value>& args) override;
    void OnLeavingRoom(const ::tumbleroo::server::realtime::RoomView& room, int32_t actor) override;
    void OnService(::tumbleroo::server::realtime::RealtimeServer& server) override;

    // Where hashes and commits run. Unset, both run on the loop inside OnService (deterministic, for
    // tests); the executable gives threads. The workers must outlive the server's last service.
    void UseWorkers(Workers& hashes, Workers& commits);
    // Opens the account store in the data directory (refused when it is not writable), imports an
    // accounts file of earlier versions found there, and loads every account. Nothing to do without
    // a data directory. `vfs`: see AccountStore::Open.
    bool Open(std::string& error, const std::string& vfs = {});

    const Account* Find(const std::string& name) const;
    // Whether token is the account's current session token (for the chat service; spends nothing).
    bool HoldsSession(const std::string& account, const std::string& token) const;
    size_t AccountCount() const { return mAccounts.size(); }

private:
    using Reply = engine::net::OperationResponse;
    struct Call {
        engine::net::ConnectionId connection;
        std::string address;  // of the connection's source
        uint8_t code;
        const engine::net::ParamTable& params;
        Account* account;            // the bound one; null before login
        std::vector<Reply> replies;  // sent by Finish, once what they acknowledge is kept
        bool deferred = false;       // a hash runs; its completion finishes the call
    };
    // A request that came while an earlier one of its connection waited; handled after it.
    struct Queued {
        ::tumbleroo::server::realtime::OperationContext ctx;
        uint8_t code = 0;
        engine::net::ParamTable params;
        // Set: answered with this error in its turn (over the queue's bound, or refused by the
        // realtime service), so replies of one code keep the order of their requests.
        std::string error;
    };
    struct Connection {
        bool busy = false;
        std::deque<Queued> queued;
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

    void Handle(const ::tumbleroo::server::realtime::OperationContext& ctx, uint8_t code,
                const engine::net::ParamTable& params);
    void Dispatch(Call& c);
    // Commits the call's account when the call changed it, then sends the replies; after a failed
    // commit the account is as it was and the only reply is an error. `committed` runs on success
    // before the replies go out.
    void Finish(Call& c, std::function<void()> committed = {});
    void Send(engine::net::ConnectionId connection, const std::vector<Reply>& replies);
    // The connection's next queued requests, once nothing of its own is outstanding.
    void Resume(engine::net::ConnectionId connection);
    void FinishLogin(engine::net::ConnectionId connection, uint8_t code, const std::string& name,
                     const std::string& address, bool verified);
    void FinishRegister(engine::net::ConnectionId connection, uint8_t code, const std::string& name,
                        std::optional<std::string> hash);
    bool LoginAllowed(const std::string& name, const std::string& address, int64_t now);
    std::optional<int32_t> NextUserId() const;

    // The request record under parameter 1; false (and the error reply sent) when it is malformed.
    template <class T>
    bool Read(Call& c, T& out);
    static Reply ErrorReply(uint8_t code, const std::string& error);
    void Fail(Call& c, const std::string& error);
    void Ok(Call& c);
    template <class T>
    void Ok(Call& c, const T& record, const std::string& token = {});
    void Push(Call& c, const Changed& changed);

    void Bind(engine::net::ConnectionId connection, Account& account);
    Account* NewAccount(const std::string& name, std::string hash, int32_t userId);
    void Log(engine::net::LogLevel level, const std::string& text) const;

    GameTables mTables;
    SeedData mSeed;
    GameServerSettings mSettings;
    std::function<int64_t()> mNow;
    engine::net::LogSink mLog;
    SessionTokens mTokens;
    LoginLimiter mSourceLimiter;   // every attempt, by source address
    LoginLimiter mPairLimiter;     // failures, by account and source
    LoginLimiter mAccountLimiter;  // failures, by account
    std::mt19937_64 mRandom;
    std::map<std::string, std::unique_ptr<Account>> mAccounts;
    std::map<engine::net::ConnectionId, std::string> mBound;   // connection -> account name
    std::map<std::string, engine::net::ConnectionId> mOnline;  // account name -> connection
    MatchLedger mMatches;
    std::map<std::string, int32_t> mPveEntries;  // account name -> the PvE level it last entered
    std::map<engine::net::ConnectionId, Connection> mConnections;
    std::set<std::string> mRegistering;  // names whose registration is hashing
    size_t mHashesInFlight = 0;
    int64_t mNextUserId = 1;

    ::tumbleroo::server::realtime::RealtimeServer* mServer = nullptr;  // the one serving us, for late replies
    LoopWorkers mLoopWorkers;
    Workers* mHashWorkers = &mLoopWorkers;
    Workers* mStoreWorkers = &mLoopWorkers;
    std::unique_ptr<AccountStore> mStore;           // null: memory only
    std::map<std::string, std::string> mCommitted;  // account -> its record as last committed
    std::map<std::string, size_t> mCommitting;      // account -> commits in flight
    // Logins that verified while their account had a commit in flight: they go on after it.
    std::map<std::string, std::vector<std::function<void()>>> mAfterCommit;
};

}  // namespace tumbleroo::server
