/*
 * Decides whether a write of custom properties is allowed and whether it fits. RoomKeyRefusal
 * judges who may write a key and WriteRefusal judges sizes; both return an empty string for yes
 * and a reason for no. Sizes come from EntryBytes, which encodes the entry, so the limits are in
 * wire bytes.
 */
#include "server/realtime/PropertyRules.h"

#include <algorithm>
#include <array>

#include "engine/net/Wire.h"

namespace tumbleroo::server::realtime {

using engine::net::PropertyTable;
using engine::net::Value;

namespace {
// The words that follow a member's nickname in its per-member room keys.
constexpr std::array<std::string_view, 6> kMemberWords = {"PlayerData", "Team",     "SkillPackage",
                                                          "Level",      "WeaponID", "Rank"};

bool EndsWith(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}
}  // namespace

// Encoding into a throwaway writer keeps the count in step with the real wire format.
size_t EntryBytes(const std::string& key, const Value& value) {
    engine::net::WireWriter w;
    w.Str(key);
    w.Val(value);
    return w.Size();
}

size_t TableBytes(const PropertyTable& table) {
    size_t n = 0;
    for (const auto& [k, v] : table) n += EntryBytes(k, v);
    return n;
}

std::string RoomKeyRefusal(std::string_view key, std::string_view writerNickname, bool writerIsMaster) {
    bool memberKey = false;
    for (std::string_view word : kMemberWords) {
        if (!EndsWith(key, word)) continue;
        memberKey = true;
        // The lengths must add up exactly: for writer Alice, AliceTeam is 5 + 4 = 9 characters and
        // passes. BobTeam is refused to Alice even when she is master.
        if (key.size() == writerNickname.size() + word.size() &&
            key.substr(0, writerNickname.size()) == writerNickname)
            return {};
    }
    if (memberKey) return "'" + std::string(key) + "' belongs to another member";
    if (!writerIsMaster) return "'" + std::string(key) + "' is room state that only the master writes";
    return {};
}

std::string WriteRefusal(const PropertyTable& current, const PropertyTable& write,
                         const std::vector<std::string>& lobbyKeys, const PropertyLimits& limits,
                         size_t maxTotal, size_t maxKeys) {
    size_t writeBytes = 0;
    for (const auto& [k, v] : write) {
        size_t n = EntryBytes(k, v);
        if (n > limits.maxValueBytes) return "value of '" + k + "' too large";
        writeBytes += n;
    }
    if (writeBytes > limits.maxWriteBytes) return "write too large";
    // The remaining limits apply to the merged result, not to the write, so a write that removes
    // keys can make room for the ones it adds. The merge works on a copy and leaves the current
    // table untouched.
    PropertyTable after = current;
    engine::net::MergeProperties(after, write);
    if (after.size() > maxKeys) return "too many properties";
    if (TableBytes(after) > maxTotal) return "properties too large in total";
    size_t lobbyBytes = 0;
    for (const auto& k : lobbyKeys) {
        auto it = after.find(k);
        if (it != after.end()) lobbyBytes += EntryBytes(it->first, it->second);
    }
    if (lobbyBytes > limits.maxLobbyBytes) return "lobby-visible properties too large";
    return {};
}

}  // namespace tumbleroo::server::realtime
