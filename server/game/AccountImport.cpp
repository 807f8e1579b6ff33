/*
 * Moves the accounts of a JSON file into an account store that is still empty. The whole file is
 * parsed and encoded into rows before a single Put, and the rename comes last, so an earlier
 * failure leaves the file in place for another try.
 */
#include "server/game/AccountImport.h"

#include <fstream>
#include <sstream>

#include "engine/proto/Json.h"

namespace tumbleroo::server {

bool ImportAccountFile(const std::filesystem::path& file, AccountStore& store, size_t& imported,
                       std::string& error, std::string& note) {
    imported = 0;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return true;
    bool empty = false;
    if (!store.Empty(empty, error)) return false;
    if (!empty) {
        note = file.string() + ": not imported, the account store already holds accounts";
        return true;
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
        error = file.string() + ": cannot be read";
        return false;
    }
    AccountFile accounts;
    if (!engine::proto::FromJson(text.str(), accounts, error)) {
        error = file.string() + ": " + error;
        return false;
    }
    std::vector<StoredAccount> rows;
    for (const auto& account : accounts.Accounts) {
        // Entries without a name or player data are skipped and not counted in imported.
        if (account.Name.empty() || !account.Data) continue;
        rows.push_back({account.Name, account.Data->UserID, EncodeAccount(account)});
    }
    if (!store.Put(rows, error)) return false;
    imported = rows.size();
    std::filesystem::path done = file;
    done += ".migrated";
    std::filesystem::rename(file, done, ec);
    // Still a success, as the rows are stored; once the store holds accounts, the next run leaves
    // the file alone.
    if (ec) note = file.string() + ": imported, but cannot be renamed: " + ec.message();
    return true;
}

}  // namespace tumbleroo::server
