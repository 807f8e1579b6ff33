#include "src/net/session/RoomFilters.h"

#include "engine/core/Log.h"
#include "src/net/session/RoomKeys.h"
#include "src/net/session/ServerStamp.h"

namespace game::RoomFilters {

namespace {
constexpr std::int64_t kHalfCircle = std::int64_t{1} << 31;
// A free-for-all match is still offered while more than this is left of it.
constexpr std::int64_t kLastJoinMs = 60000;
}  // namespace

std::string Quote(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back('\'');
    for (char c : text) {
        if (c == '\'') out.push_back('\'');
        out.push_back(c);
    }
    out.push_back('\'');
    return out;
}

std::string StampAfter(std::uint32_t since) {
    // The stamps later than since are since+1 .. since+2^31-1 modulo 2^32. Seen as the signed ints
    // the rooms hold, that run is one interval when it does not pass INT32_MAX, else two.
    const std::int64_t from = ServerStamp::ToProperty(since);
    if (from < 0)
        return engine::Log::Format("{0} > {1} AND {0} < {2}", RoomKeys::Stamp, from, from + kHalfCircle);
    return engine::Log::Format("({0} > {1} OR {0} < {2})", RoomKeys::Stamp, from, from - kHalfCircle);
}

std::string Turbulence(std::uint32_t now, std::int32_t limitTimeSeconds) {
    const std::int64_t window = static_cast<std::int64_t>(limitTimeSeconds) * 1000 - kLastJoinMs;
    return engine::Log::Format("{0} = {1} AND {2}", RoomKeys::Mode,
                               static_cast<int>(EChannelType::OnlineTurbulence),
                               StampAfter(ServerStamp::Before(now, window)));
}

std::string Team() {
    return engine::Log::Format("{0} = {1} AND {2} = 0", RoomKeys::Mode,
                               static_cast<int>(EChannelType::OnlineTeam), RoomKeys::Running);
}

std::string Coop() {
    return engine::Log::Format("{0} = {1} AND {2} = {3} AND {4} = {5}", RoomKeys::Mode,
                               static_cast<int>(EChannelType::OnlinePvE), RoomKeys::Running, 0,
                               RoomKeys::Findable, 1);
}

std::string Code(std::string_view code) {
    return engine::Log::Format("{0} = {1} AND {2} = 0 AND {3} = {4}", RoomKeys::Mode,
                               static_cast<int>(EChannelType::OnlinePvE), RoomKeys::Running, RoomKeys::Code,
                               Quote(code));
}

}  // namespace game::RoomFilters
