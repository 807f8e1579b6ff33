/*
 * Keeps encoded accounts in a SQLite table keyed by account name. Open prepares the file, the
 * journal and the table, and hands out a store only when all of that worked. LoadAll turns rows
 * back into accounts through DecodeAccount, while Put writes records that the caller has already
 * encoded with EncodeAccount. Failures come back as false or null with a text in error, taken from
 * the connection before another call can replace it.
 */
#include "server/game/AccountStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/proto/Codec.h"

namespace tumbleroo::server {
namespace {

// One statement, finalised on every path.
struct Statement {
    // Stays null when preparing fails, and finalising null does nothing.
    sqlite3_stmt* stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};

// SQLite keeps only the latest error of a connection, so this has to be called straight after the
// call that failed.
std::string ErrorOf(sqlite3* db, const std::string& what) {
    return what + ": " + sqlite3_errmsg(db);
}

}  // namespace

std::unique_ptr<AccountStore> AccountStore::Open(const std::filesystem::path& file, std::string& error,
                                                 const std::string& vfs) {
    // Created private before SQLite sees it: it holds the password hashes, and SQLite gives its log
    // and index files the database's own mode.
    if (const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600); fd >= 0) {
        ::fchmod(fd, 0600);
        ::close(fd);
    }
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    const int rc = sqlite3_open_v2(file.c_str(), &db, flags, vfs.empty() ? nullptr : vfs.c_str());
    // From here the store owns the handle, so each early return below closes it. SQLite usually
    // gives a handle even when opening fails, and that one needs closing too.
    std::unique_ptr<AccountStore> store(db ? new AccountStore(db) : nullptr);
    if (rc != SQLITE_OK) {
        // Without a handle there is no connection to ask, so the text comes from the result code
        // alone.
        error = file.string() + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    // A lock held by another connection is waited for up to 5000 ms before a call fails as busy.
    sqlite3_busy_timeout(db, 5000);
    // WAL keeps a commit to one append and one sync; FULL makes that sync part of every commit.
    Statement mode;
    if (sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &mode.stmt, nullptr) != SQLITE_OK ||
        sqlite3_step(mode.stmt) != SQLITE_ROW ||
        std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(mode.stmt, 0))) != "wal") {
        error = ErrorOf(db, file.string() + ": cannot use a write-ahead log");
        return nullptr;
    }
    // The synchronous setting belongs to the connection and not to the file, so it is set at each
    // open.
    if (!store->Exec("PRAGMA synchronous=FULL", error) ||
        !store->Exec("CREATE TABLE IF NOT EXISTS accounts(name TEXT PRIMARY KEY NOT NULL, "
                     "user_id INTEGER NOT NULL, record BLOB NOT NULL) WITHOUT ROWID",
                     error)) {
        error = file.string() + ": " + error;
        return nullptr;
    }
    return store;
}

AccountStore::~AccountStore() {
    sqlite3_close_v2(mDb);
}

bool AccountStore::Exec(const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(mDb, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    // The message is copied before it is freed; SQLite allocated it, so sqlite3_free has to
    // release it.
    error = message ? message : sqlite3_errmsg(mDb);
    sqlite3_free(message);
    return false;
}

// Adds to out and skipped without clearing them. A bad row is noted and the loop goes on; only an
// error from SQLite itself makes the result false, and out may then hold the accounts read before
// it.
bool AccountStore::LoadAll(std::vector<Account>& out, std::vector<std::string>& skipped, std::string& error) {
    Statement select;
    if (sqlite3_prepare_v2(mDb, "SELECT name, record FROM accounts", -1, &select.stmt, nullptr) !=
        SQLITE_OK) {
        error = ErrorOf(mDb, "cannot read the accounts");
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(select.stmt)) == SQLITE_ROW) {
        // Both pointers are valid only until the next step, so the name is copied and the blob
        // decoded within this round.
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(select.stmt, 0));
        const auto* blob = static_cast<const char*>(sqlite3_column_blob(select.stmt, 1));
        const std::string rowName = name ? name : "";
        Account account;
        std::string why;
        // The name inside the record must equal the row's key, or the account would be loaded
        // under one name while its row stands under another.
        if (!DecodeAccount(std::string_view(blob ? blob : "", sqlite3_column_bytes(select.stmt, 1)), account,
                           why) ||
            account.Name != rowName) {
            skipped.push_back(rowName + ": " + (why.empty() ? "the record names another account" : why));
            continue;
        }
        out.push_back(std::move(account));
    }
    // The loop ends on the last row and on an error alike; only SQLITE_DONE means that all rows
    // were seen.
    if (rc != SQLITE_DONE) {
        error = ErrorOf(mDb, "cannot read the accounts");
        return false;
    }
    return true;
}

bool AccountStore::Put(const std::vector<StoredAccount>& rows, std::string& error) {
    // IMMEDIATE takes the write lock at once, so a busy database fails here, before a row has been
    // written.
    if (!Exec("BEGIN IMMEDIATE", error)) return false;
    Statement insert;
    bool ok =
        sqlite3_prepare_v2(mDb, "INSERT OR REPLACE INTO accounts(name, user_id, record) VALUES(?, ?, ?)", -1,
                           &insert.stmt, nullptr) == SQLITE_OK;
    // The one statement is reset and bound again for each row. A name that is already stored is
    // replaced, and when a name occurs twice in rows the later one stays.
    for (size_t i = 0; ok && i < rows.size(); ++i) {
        const StoredAccount& row = rows[i];
        sqlite3_reset(insert.stmt);
        ok = sqlite3_bind_text(insert.stmt, 1, row.name.data(), static_cast<int>(row.name.size()),
                               SQLITE_TRANSIENT) == SQLITE_OK &&
             sqlite3_bind_int(insert.stmt, 2, row.userId) == SQLITE_OK &&
             sqlite3_bind_blob(insert.stmt, 3, row.record.data(), static_cast<int>(row.record.size()),
                               SQLITE_TRANSIENT) == SQLITE_OK &&
             sqlite3_step(insert.stmt) == SQLITE_DONE;
    }
    if (ok && Exec("COMMIT", error)) return true;
    // Read before ROLLBACK, which would replace the connection's error; the rollback's own message
    // goes to ignored so that the first cause is the one reported.
    if (!ok) error = sqlite3_errmsg(mDb);
    std::string ignored;
    // A failed COMMIT may leave the transaction open; a failed statement always does.
    if (!sqlite3_get_autocommit(mDb)) Exec("ROLLBACK", ignored);
    return false;
}

bool AccountStore::Empty(bool& empty, std::string& error) {
    Statement any;
    if (sqlite3_prepare_v2(mDb, "SELECT 1 FROM accounts LIMIT 1", -1, &any.stmt, nullptr) != SQLITE_OK) {
        error = ErrorOf(mDb, "cannot read the accounts");
        return false;
    }
    const int rc = sqlite3_step(any.stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        error = ErrorOf(mDb, "cannot read the accounts");
        return false;
    }
    // One row is enough to decide, so the table is not counted. On failure empty keeps the value
    // the caller gave it.
    empty = rc == SQLITE_DONE;
    return true;
}

std::string EncodeAccount(const Account& account) {
    return engine::proto::Encode(account);
}

bool DecodeAccount(std::string_view bytes, Account& out, std::string& error) {
    engine::proto::DecodeOptions options;
    // The input may take 4 MiB and the decoded account 16 MiB, since a small damaged record can
    // claim large contents.
    options.MaxBytes = 4 << 20;
    options.MaxMemory = 16 << 20;
    auto result = engine::proto::Decode(bytes, out, options);
    if (!result) error = result.Error;
    return static_cast<bool>(result);
}

}  // namespace tumbleroo::server
