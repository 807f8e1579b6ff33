/*
 * Runs the requests of all connections against accounts held in memory and, with a data directory,
 * confirms a change only after it is stored. A request goes from OnOperation through Handle to
 * Dispatch, whose handlers change the account and collect replies in the Call. Finish sends these
 * at once if the account's encoded record equals the last committed one, and otherwise after a
 * write on the store workers. Until then the connection is busy and its later requests queue up
 * for Resume. OnService runs the completions of finished work, and Open has to load the accounts
 * before requests arrive.
 */
#include "server/game/GameServer.h"

#include <algorithm>
#include <limits>

#include "server/game/AccountImport.h"
#include "server/game/DataDirectory.h"
#include "server/game/GameServerCalls.h"

namespace tumbleroo::server {

using engine::net::LogLevel;
using game::EOpCode;

// The token checker and the limiters read mSettings and not the parameter, which has been moved
// from by then. A seed of 0 takes one from random_device; any other value makes the random
// sequence repeatable.
GameServer::GameServer(GameTables tables, SeedData seed, GameServerSettings settings,
                       std::function<int64_t()> nowSec, engine::net::LogSink log)
    : mTables(std::move(tables)),
      mSeed(std::move(seed)),
      mSettings(std::move(settings)),
      mNow(std::move(nowSec)),
      mLog(std::move(log)),
      mTokens(mSettings.tokenSecret, mSettings.tokenLifetimeSec),
      mSourceLimiter(mSettings.attemptsPerSource, mSettings.limitWindowSec),
      mPairLimiter(mSettings.failuresPerSource, mSettings.limitWindowSec),
      mAccountLimiter(mSettings.failuresPerAccount, mSettings.limitWindowSec),
      mRandom(mSettings.seed ? mSettings.seed : std::random_device{}()) {}

void GameServer::Log(LogLevel level, const std::string& text) const {
    if (mLog) mLog(level, text);
}

// Only the addresses are kept, so both pools must stay alive as long as the server uses them. They
// may be one and the same object.
void GameServer::UseWorkers(Workers& hashes, Workers& commits) {
    mHashWorkers = &hashes;
    mStoreWorkers = &commits;
}

// A request waits behind an earlier one of its connection that is still hashing or committing, so
// every request sees what the previous one left and the replies keep the order of the requests.
void GameServer::OnOperation(::tumbleroo::server::realtime::RealtimeServer& server,
                             const ::tumbleroo::server::realtime::OperationContext& ctx, uint8_t code,
                             const engine::net::ParamTable& params) {
    mServer = &server;
    Connection& connection = mConnections[ctx.connection];
    if (!connection.busy) return Handle(ctx, code, params);
    Queued queued{ctx, code, {}, {}};
    // A request over the limit is queued as an error without its parameters, so its refusal still
    // goes out in its turn and not ahead of earlier replies.
    if (connection.queued.size() >= mSettings.maxQueuedRequests)
        queued.error = Errors::kServerBusy;
    else
        queued.params = params;
    connection.queued.push_back(std::move(queued));
}

void GameServer::OnService(::tumbleroo::server::realtime::RealtimeServer& server) {
    mServer = &server;
    mHashWorkers->RunCompletions();
    // When one pool does both jobs its completions have already been run above.
    if (mStoreWorkers != mHashWorkers) mStoreWorkers->RunCompletions();
}

GameServer::Reply GameServer::ErrorReply(uint8_t code, const std::string& error) {
    Reply r;
    r.code = code;
    r.returnCode = 1;
    r.debugMessage = error;
    return r;
}

// Works through the waiting requests until the queue is empty or one of them makes the connection
// busy again. The completion of that request then calls this once more, so nothing is left
// waiting.
void GameServer::Resume(engine::net::ConnectionId id) {
    for (;;) {
        // Looked up anew each round, because handling a request can change mConnections.
        auto it = mConnections.find(id);
        if (it == mConnections.end() || it->second.busy || it->second.queued.empty()) return;
        // Moved out before it is handled, so the parameters stay alive in this local while the
        // queue changes.
        Queued next = std::move(it->second.queued.front());
        it->second.queued.pop_front();
        if (!next.error.empty()) {
            Send(id, {ErrorReply(next.code, next.error)});
            continue;
        }
        Handle(next.ctx, next.code, next.params);
    }
}

void GameServer::Handle(const ::tumbleroo::server::realtime::OperationContext& ctx, uint8_t code,
                        const engine::net::ParamTable& params) {
    Call c{ctx.connection, ctx.address, code, params, nullptr, {}};
    // The account is found by name for each request. If it was dropped after a failed first
    // commit, c.account stays null and the connection counts as not logged in.
    if (auto it = mBound.find(ctx.connection); it != mBound.end()) {
        auto found = mAccounts.find(it->second);
        if (found != mAccounts.end()) c.account = found->second.get();
    }
    Dispatch(c);
    // A deferred request has no final answer yet. Marking the connection busy holds back its next
    // requests until a later Finish clears the mark.
    if (c.deferred) {
        mConnections[ctx.connection].busy = true;
        return;
    }
    Finish(c);
}

// Ends a request, with committed as a step that may run only once the account's state is kept. It
// compares the whole encoded record with the last committed one, so handlers need not report what
// they changed, and a request that only reads causes no write.
void GameServer::Finish(Call& c, std::function<void()> committed) {
    std::string record = mStore && c.account ? EncodeAccount(*c.account) : std::string();
    auto last = c.account ? mCommitted.find(c.account->Name) : mCommitted.end();
    // Without a store, without an account or without a change there is nothing to wait for, so the
    // step and the replies follow at once.
    if (!mStore || !c.account || (last != mCommitted.end() && last->second == record)) {
        if (committed) committed();
        Send(c.connection, c.replies);
        if (auto it = mConnections.find(c.connection); it != mConnections.end()) it->second.busy = false;
        return;
    }
    const std::string name = c.account->Name;
    mConnections[c.connection].busy = true;
    // Counts the writes under way for this account, because entries in mAfterCommit may run only
    // when the last of them has ended.
    ++mCommitting[name];
    // Shared by both lambdas: the worker fills it in and the completion reads it afterwards.
    auto result = std::make_shared<std::pair<bool, std::string>>(false, "");
    // The row gets its own copy of the record, since the original moves into the completion and
    // becomes the new entry in mCommitted. The worker therefore never touches the live account.
    std::vector<StoredAccount> rows{{name, c.account->Data->UserID, record}};
    AccountStore* store = mStore.get();
    mStoreWorkers->Submit(
        [store, rows = std::move(rows), result] { result->first = store->Put(rows, result->second); },
        [this, result, name, record = std::move(record), connection = c.connection, code = c.code,
         replies = std::move(c.replies), committed = std::move(committed)]() mutable {
            auto account = mAccounts.find(name);
            auto last = mCommitted.find(name);
            if (result->first) {
                mCommitted[name] = std::move(record);
                // Skipped when the connection closed during the write; the change itself stays
                // committed.
                if (committed && mConnections.count(connection)) committed();
                Send(connection, replies);
            } else {
                Log(LogLevel::Error, "game server: an account change was not kept: " + result->second);
                // What was not kept did not happen: the account goes back to its last commit.
                std::string ignored;
                // Two cases: an account with an earlier commit is decoded from it and assigned
                // into the same object, so pointers to that object stay valid. One that was never
                // committed, such as a new registration, is removed altogether.
                if (account != mAccounts.end() && last != mCommitted.end()) {
                    Account before;
                    if (DecodeAccount(last->second, before, ignored)) *account->second = std::move(before);
                } else if (account != mAccounts.end()) {
                    mAccounts.erase(account);
                }
                // The handler's replies are dropped, as they describe a change that was not kept.
                Send(connection, {ErrorReply(code, Errors::kServerError)});
            }
            if (--mCommitting[name] == 0) {
                mCommitting.erase(name);
                // Taken out of the map before running, so a waiting step can register again for
                // the same name without disturbing this loop.
                auto waiting = mAfterCommit.extract(name);
                if (!waiting.empty())
                    for (auto& next : waiting.mapped()) next();
            }
            // Cleared only after the replies were sent, and before Resume, which returns at once
            // for a busy connection.
            if (auto it = mConnections.find(connection); it != mConnections.end()) it->second.busy = false;
            Resume(connection);
        });
}

void GameServer::Send(engine::net::ConnectionId connection, const std::vector<Reply>& replies) {
    // No server is known until the first operation or service call has set it.
    if (!mServer) return;
    for (const auto& r : replies) mServer->SendOperationResponse(connection, r);
}

// One flat switch: every request goes to its handler; 1 to 3 are the only ones an unbound connection
// may make. Pushes (23-25) are server to client only, so a client sending one is refused like any
// unknown code.
void GameServer::Dispatch(Call& c) {
    const uint8_t code = c.code;
    const auto op = static_cast<EOpCode>(code);
    if (!game::IsRequest(op)) {
        Fail(c, Errors::kUnknownOperation);
        return;
    }
    // These three are let through without an account because they are the ones that bind a
    // connection to one.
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
        // Replies collected before the exception are dropped, so the client gets the error alone
        // and not half an answer in front of it.
        c.replies.clear();
        Fail(c, Errors::kServerError);
    }
}

// Dropping the connection's entry also discards its queued requests. The account stays in memory
// for a later login or reconnection.
void GameServer::OnConnectionClosed(engine::net::ConnectionId connection) {
    auto it = mBound.find(connection);
    mConnections.erase(connection);
    if (it == mBound.end()) return;
    auto online = mOnline.find(it->second);
    // The account's online entry is removed only if it still points to this connection, so a newer
    // session is left alone.
    if (online != mOnline.end() && online->second == connection) mOnline.erase(online);
    mBound.erase(it);
}

// Answers an operation that was refused before it reached OnOperation. A reserved code reads as
// unknown, any other reason as malformed.
void GameServer::OnRefusedOperation(::tumbleroo::server::realtime::RealtimeServer& server,
                                    const ::tumbleroo::server::realtime::OperationContext& ctx, uint8_t code,
                                    ::tumbleroo::server::realtime::RefusedOperation why) {
    mServer = &server;
    const std::string error = why == ::tumbleroo::server::realtime::RefusedOperation::Reserved
                                  ? Errors::kUnknownOperation
                                  : Errors::kMalformed;
    Connection& connection = mConnections[ctx.connection];
    if (connection.busy) {
        // Queued like a normal request, so the refusal does not overtake the answer the connection
        // is still waiting for.
        connection.queued.push_back(Queued{ctx, code, {}, error});
        return;
    }
    Send(ctx.connection, {ErrorReply(code, error)});
}

// Only adds to the Call's replies; nothing goes out until Finish, so an answer can wait for the
// commit.
void GameServer::Fail(Call& c, const std::string& error) {
    c.replies.push_back(ErrorReply(c.code, error));
}

void GameServer::Ok(Call& c) {
    Reply r;
    r.code = c.code;
    c.replies.push_back(std::move(r));
}

// Encodes the records as they are now, so it must be called after the last change to them. With
// attrib and bag set it adds two replies, first the attributes and then the backpack.
void GameServer::Push(Call& c, const Changed& changed) {
    if (!c.account) return;
    auto send = [&](EOpCode code, const auto& record) {
        Reply r;
        r.code = static_cast<uint8_t>(code);
        const std::string bytes = engine::proto::Encode(record);
        r.parameters[static_cast<uint8_t>(game::EOpCodeKey::Data)] =
            engine::net::Bytes(bytes.begin(), bytes.end());
        c.replies.push_back(std::move(r));
    };
    const auto& data = *c.account->Data;
    if (changed.attrib) send(EOpCode::PushUserAttribCmd, *data.Attrib);
    if (changed.bag) send(EOpCode::PushBackPackageCmd, *data.Packages->BackPack);
    if (changed.pve) send(EOpCode::PushPveRecordsCmd, *data.PveRecords);
}

// One session per account: a new login takes the account from the connection that had it, which then
// acts as logged out.
void GameServer::Bind(engine::net::ConnectionId connection, Account& account) {
    // mBound and mOnline mirror each other, so both sides change together. If connection 7 holds
    // account A and connection 9 logs in to it, 7 leaves mBound and A points to 9. If 9 held
    // account B before, B is first taken offline.
    if (auto old = mBound.find(connection); old != mBound.end()) mOnline.erase(old->second);
    if (auto other = mOnline.find(account.Name); other != mOnline.end()) mBound.erase(other->second);
    mBound[connection] = account.Name;
    mOnline[account.Name] = connection;
}

// Builds an account from the seed settings and puts it in memory; an entry of the same name would
// be replaced, so the caller has to check the name first. Nothing is stored here: with no entry in
// mCommitted, Finish sees the account as changed and writes it.
Account* GameServer::NewAccount(const std::string& name, std::string hash, int32_t userId) {
    auto account = std::make_unique<Account>();
    account->Name = name;
    account->PasswordHash = std::move(hash);
    auto& data = *account->Data;
    data.Account = name;
    data.UserID = userId;
    // The addition is done in 64 bits, as the largest 32-bit id plus one would overflow. Taking
    // the maximum keeps a smaller id from moving the counter back.
    mNextUserId = std::max<int64_t>(mNextUserId, int64_t{userId} + 1);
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
        // An item the tables do not know is logged and left out, and the account is still created
        // with the rest.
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
    return raw;
}

// The pointer must not be kept for later: a failed first commit erases the account it points to.
const Account* GameServer::Find(const std::string& name) const {
    auto it = mAccounts.find(name);
    return it == mAccounts.end() ? nullptr : it->second.get();
}

// Counted in 64 bits and checked, so a store that already holds the largest id refuses new accounts
// instead of wrapping into ids that are taken.
std::optional<int32_t> GameServer::NextUserId() const {
    // If the largest id in use is 2147483647, the counter stands at 2147483648 and no id is given.
    // The call reserves nothing: until NewAccount advances the counter, it returns the same id
    // again.
    if (mNextUserId < 1 || mNextUserId > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int32_t>(mNextUserId);
}

bool GameServer::Open(std::string& error, const std::string& vfs) {
    // Without a directory mStore stays null, and Finish then answers without writing; accounts
    // last only as long as the process.
    if (mSettings.dataDirectory.empty()) return true;
    if (!PrepareDataDirectory(mSettings.dataDirectory, error)) return false;
    mStore = AccountStore::Open(mSettings.dataDirectory / "accounts.sqlite", error, vfs);
    if (!mStore) return false;
    size_t imported = 0;
    std::string note;
    // Runs before LoadAll, so that imported accounts are loaded together with the stored ones.
    if (!ImportAccountFile(mSettings.dataDirectory / "accounts.json", *mStore, imported, error, note))
        return false;
    if (!note.empty()) Log(LogLevel::Warning, "game server: " + note);
    if (imported) Log(LogLevel::Info, "game server: imported " + std::to_string(imported) + " accounts");
    std::vector<Account> accounts;
    std::vector<std::string> skipped;
    if (!mStore->LoadAll(accounts, skipped, error)) return false;
    // A row that cannot be read does not stop the start; it is logged and its account is absent
    // from memory.
    for (const auto& why : skipped) Log(LogLevel::Warning, "game server: stored account skipped: " + why);
    mAccounts.clear();
    mBound.clear();
    mOnline.clear();
    mCommitted.clear();
    for (auto& account : accounts) {
        mNextUserId = std::max<int64_t>(mNextUserId, int64_t{account.Data->UserID} + 1);
        std::string name = account.Name;
        // Encoded again from the loaded account, not copied from the row, so that Finish compares
        // output of the same encoder. This has to come before the next line, which moves the
        // account away.
        mCommitted[name] = EncodeAccount(account);
        mAccounts[name] = std::make_unique<Account>(std::move(account));
    }
    return true;
}

}  // namespace tumbleroo::server
