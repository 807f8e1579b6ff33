/*
 * Counts attempts per key in a sliding time window. Allowed only asks and Record counts, so a
 * caller decides which attempts matter.
 */
#include "server/game/LoginLimiter.h"

namespace tumbleroo::server {

bool LoginLimiter::Allowed(const std::string& key, int64_t nowSec) {
    auto it = mAttempts.find(key);
    if (it == mAttempts.end()) return true;
    // With a window of 60, an attempt at 100 stops counting at 160.
    auto& times = it->second;
    while (!times.empty() && times.front() <= nowSec - mWindow) times.pop_front();
    if (times.empty()) {
        mAttempts.erase(it);
        return true;
    }
    return times.size() < mMax;
}

bool LoginLimiter::Seen(const std::string& key, int64_t nowSec) {
    Allowed(key, nowSec);  // lets go of what left the window
    return mAttempts.count(key) > 0;
}

void LoginLimiter::Record(const std::string& key, int64_t nowSec) {
    auto& times = mAttempts[key];
    times.push_back(nowSec);
    while (times.size() > mMax) times.pop_front();
}

}  // namespace tumbleroo::server
