/*
 * Issue signs a fresh random nonce and remembers it for the account; Check recomputes the
 * signature and then compares the nonce with the remembered one. A token therefore has to pass
 * both.
 */
#include "server/game/SessionTokens.h"

#include <sodium.h>

#include <charconv>
#include <stdexcept>

namespace tumbleroo::server {
namespace {

std::string Hex(const unsigned char* data, size_t n) {
    // The extra byte is for the terminating zero sodium_bin2hex writes, removed afterwards; 32
    // bytes give 64 digits.
    std::string out(n * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), data, n);
    out.pop_back();
    return out;
}

}  // namespace

SessionTokens::SessionTokens(const std::string& secret, int64_t lifetimeSec) : mLifetime(lifetimeSec) {
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
    if (secret.size() < 32) throw std::invalid_argument("the session token secret needs at least 32 bytes");
    crypto_hash_sha256(mKey, reinterpret_cast<const unsigned char*>(secret.data()), secret.size());
}

std::string SessionTokens::Mac(const std::string& account, const std::string& nonceHex,
                               int64_t expiry) const {
    // Issue and Check both sign through this text, so a change to its layout invalidates tokens
    // already issued.
    const std::string message = account + '\n' + nonceHex + '\n' + std::to_string(expiry);
    unsigned char mac[crypto_auth_hmacsha256_BYTES];
    crypto_auth_hmacsha256(mac, reinterpret_cast<const unsigned char*>(message.data()), message.size(), mKey);
    return Hex(mac, sizeof mac);
}

std::string SessionTokens::Issue(const std::string& account, int64_t nowSec) {
    unsigned char nonce[32];
    randombytes_buf(nonce, sizeof nonce);
    const std::string nonceHex = Hex(nonce, sizeof nonce);
    const int64_t expiry = nowSec + mLifetime;
    // Overwrites the earlier nonce, so the account's previous token stops passing Check at once.
    mCurrent[account] = nonceHex;
    return nonceHex + "." + std::to_string(expiry) + "." + Mac(account, nonceHex, expiry);
}

bool SessionTokens::Check(const std::string& account, const std::string& token, int64_t nowSec) const {
    // An issued token has at most 64 + 1 + 20 + 1 + 64 = 150 characters.
    if (token.size() > 256) return false;
    const auto first = token.find('.');
    // A missing first dot carries over into second, so one test covers both.
    const auto second = first == std::string::npos ? first : token.find('.', first + 1);
    if (second == std::string::npos) return false;
    const std::string nonceHex = token.substr(0, first);
    const std::string expiryText = token.substr(first + 1, second - first - 1);
    const std::string mac = token.substr(second + 1);
    int64_t expiry = 0;
    auto [end, ec] = std::from_chars(expiryText.data(), expiryText.data() + expiryText.size(), expiry);
    // The number must fill the whole field: "12x" stops early and is refused.
    if (ec != std::errc() || end != expiryText.data() + expiryText.size()) return false;
    const std::string expected = Mac(account, nonceHex, expiry);
    // The sizes are compared first because sodium_memcmp reads the same length from both sides.
    if (mac.size() != expected.size() || sodium_memcmp(mac.data(), expected.data(), mac.size()) != 0)
        return false;
    // A token still passes in the very second it expires.
    if (expiry < nowSec) return false;
    auto it = mCurrent.find(account);
    return it != mCurrent.end() && it->second.size() == nonceHex.size() &&
           sodium_memcmp(it->second.data(), nonceHex.data(), nonceHex.size()) == 0;
}

}  // namespace tumbleroo::server
