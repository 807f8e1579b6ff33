#pragma once
// Salted password hashes (libsodium crypto_pwhash_str, Argon2id at the interactive limits). The hash
// string carries its own salt and parameters, so it is all an account stores.
#include <optional>
#include <string>
#include <string_view>

namespace tumbleroo::server {

// Nullopt when libsodium cannot start or runs out of memory.
std::optional<std::string> HashPassword(std::string_view password);
bool VerifyPassword(const std::string& hash, std::string_view password);

}  // namespace tumbleroo::server
