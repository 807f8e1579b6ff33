#pragma once
// Session tokens for reconnection. A login issues one; a reconnection must present the account's
// current token and receives a new one, which makes the old one worthless (rotation). A token is
// "<nonce hex>.<expiry seconds>.<HMAC-SHA256 hex>" where the MAC, keyed by the server secret, covers
// the account, the nonce and the expiry; the server also remembers each account's current nonce.
// Tokens live in memory only: a restarted server asks everyone to log in again.
#include <cstdint>
#include <map>
#include <string>

namespace tumbleroo::server {

class SessionTokens {
public:
    // secret: at least 32 bytes (the key is its SHA-256); lifetime in seconds.
    SessionTokens(const std::string& secret, int64_t lifetimeSec);

    std::string Issue(const std::string& account, int64_t nowSec);
    // True when token is the account's current one, unexpired and correctly signed.
    bool Check(const std::string& account, const std::string& token, int64_t nowSec) const;
    void Revoke(const std::string& account) { mCurrent.erase(account); }

private:
    std::string Mac(const std::string& account, const std::string& nonceHex, int64_t expiry) const;

    unsigned char mKey[32];
    int64_t mLifetime;
    std::map<std::string, std::string> mCurrent;  // account -> nonce hex of its live token
};

}  // namespace tumbleroo::server
