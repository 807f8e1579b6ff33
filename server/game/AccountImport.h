#pragma once
// The accounts file of earlier versions (JSON, the whole store in one document), read once into the
// account store and then set aside, so it is never read over newer data.
#include <cstddef>
#include <filesystem>
#include <string>

#include "server/game/AccountStore.h"

namespace tumbleroo::server {

// Imports `file` in one transaction when the store holds no account yet, then renames it to
// "<file>.migrated"; a missing file imports nothing. False with the error when the file cannot be
// read or the store cannot take it (the file then stays where it is); `note` tells what else is
// worth a log line (a file left alone because the store is not empty).
bool ImportAccountFile(const std::filesystem::path& file, AccountStore& store, size_t& imported,
                       std::string& error, std::string& note);

}  // namespace tumbleroo::server
