#pragma once
// The accounts on disk: one SQLite database in WAL mode with full sync, one row per account holding
// its record. Every write is one transaction that has reached the disk when Put returns true, so the
// server acknowledges a change only once it would survive a crash. Used from one thread at a time.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "server/game/Account.h"

struct sqlite3;

namespace tumbleroo::server {

struct StoredAccount {
    std::string name;
    int32_t userId = 0;
    std::string record;  // EncodeAccount
};

class AccountStore {
public:
    // Opens the database, creating it and its table when new. `vfs` names a SQLite VFS other than
    // the default (tests inject write failures through one). Null with the error when it cannot.
    static std::unique_ptr<AccountStore> Open(const std::filesystem::path& file, std::string& error,
                                              const std::string& vfs = {});
    ~AccountStore();
    AccountStore(const AccountStore&) = delete;
    AccountStore& operator=(const AccountStore&) = delete;

    // Every stored account. A row that does not decode is left alone and named in `skipped`.
    bool LoadAll(std::vector<Account>& out, std::vector<std::string>& skipped, std::string& error);
    // The rows written in one transaction, all of them or none.
    bool Put(const std::vector<StoredAccount>& rows, std::string& error);
    bool Empty(bool& empty, std::string& error);

private:
    explicit AccountStore(sqlite3* db) : mDb(db) {}
    bool Exec(const char* sql, std::string& error);
    sqlite3* mDb;
};

std::string EncodeAccount(const Account& account);
// Bounded like any outside input: a damaged row fails its own decode, nothing else.
bool DecodeAccount(std::string_view bytes, Account& out, std::string& error);

}  // namespace tumbleroo::server
