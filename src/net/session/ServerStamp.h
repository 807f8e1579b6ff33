#pragma once
// The service's time stamp is 32-bit milliseconds that wrap (about every 49.7 days), and rooms keep
// it in the int property "C1". Every reading of "C1" goes through here, so the lobby filter that
// finds a running match and the level clock that counts it agree, across the wrap too.
#include <cstdint>

namespace game::ServerStamp {

// The stamp as the int a room property holds (the same 32 bits).
inline std::int32_t ToProperty(std::uint32_t stamp) {
    return static_cast<std::int32_t>(stamp);
}

// Milliseconds from stamp to now, wrap-safe: negative when stamp is later than now (the clocks of
// two clients differ by a few ms); only stamps less than about 24.8 days apart read right.
inline std::int32_t Elapsed(std::uint32_t now, std::int32_t stamp) {
    return static_cast<std::int32_t>(now - static_cast<std::uint32_t>(stamp));
}

// The stamp of now minus ms (ms may exceed the stamp: the subtraction is done in 64 bits and
// taken modulo 2^32, never in a 32-bit int that would overflow).
inline std::uint32_t Before(std::uint32_t now, std::int64_t ms) {
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(now) - ms);
}

}  // namespace game::ServerStamp
