/*
 * Wraps libsodium's password strings, starting the library on each call, which does nothing once
 * it is running.
 */
#include "server/game/PasswordHash.h"

#include <sodium.h>

namespace tumbleroo::server {

std::optional<std::string> HashPassword(std::string_view password) {
    if (sodium_init() < 0) return std::nullopt;
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return std::nullopt;
    return std::string(out);
}

bool VerifyPassword(const std::string& hash, std::string_view password) {
    // A string as long as the buffer or longer cannot be one HashPassword made, since that buffer
    // also holds the terminating zero.
    if (sodium_init() < 0 || hash.empty() || hash.size() >= crypto_pwhash_STRBYTES) return false;
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

}  // namespace tumbleroo::server
