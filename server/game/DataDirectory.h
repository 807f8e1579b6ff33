#pragma once
// The server's data directory: where the account store lives.
#include <filesystem>
#include <string>

namespace tumbleroo::server {

// Creates the directory when missing and proves that it takes a file (created, written, synced and
// removed again), so a server that cannot keep what it acknowledges refuses to start. The error names
// the directory and the system's reason.
bool PrepareDataDirectory(const std::filesystem::path& directory, std::string& error);

}  // namespace tumbleroo::server
