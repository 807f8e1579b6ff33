#pragma once
// Login and registration attempts per key (a source address, an account, both) in a sliding window.
#include <cstdint>
#include <deque>
#include <map>
#include <string>

namespace tumbleroo::server {

class LoginLimiter {
public:
    LoginLimiter(size_t maxAttempts, int64_t windowSec) : mMax(maxAttempts), mWindow(windowSec) {}

    bool Allowed(const std::string& key, int64_t nowSec);
    void Record(const std::string& key, int64_t nowSec);
    // Whether the key has an attempt inside the window.
    bool Seen(const std::string& key, int64_t nowSec);
    void Forget(const std::string& key) { mAttempts.erase(key); }

private:
    size_t mMax;
    int64_t mWindow;
    std::map<std::string, std::deque<int64_t>> mAttempts;
};

}  // namespace tumbleroo::server
