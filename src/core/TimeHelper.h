#pragma once
#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>

namespace game {

// A moment as the device's local calendar shows it, with the Unix seconds it stands for.
struct DateTime {
    std::int64_t UnixSeconds = 0;
    int Year = 1970, Month = 1, Day = 1, Hour = 0, Minute = 0, Second = 0;
    bool operator==(const DateTime& other) const { return UnixSeconds == other.UnixSeconds; }
    auto operator<=>(const DateTime& other) const { return UnixSeconds <=> other.UnixSeconds; }
};

// Per-world source of "now" in milliseconds since 1970 (UTC). Empty: the device's clock. Tests set
// it to hold time still.
struct DeviceClock {
    std::function<std::int64_t()> NowMilliseconds;
};

// Unix time by the device's clock; nothing here asks the game server.
class TimeHelper {
public:
    TimeHelper() = delete;
    static constexpr std::chrono::system_clock::time_point Origion{};

    static std::int64_t ServerTime() { return UnixTimeStamp(); }
    // Milliseconds since 1970-01-01 00:00:00 UTC, the fraction cut off.
    static std::int64_t UnixTimeStamp();
    static DateTime ServerDateTime() { return UnixDateTime(); }
    // Now in whole seconds (the milliseconds cut off), in local time.
    static DateTime UnixDateTime();
    // 1970 plus seconds, in local time.
    static DateTime UnixTimeStamp(std::int64_t seconds);
    // Whole seconds since 1970 (UTC).
    static std::int64_t LocalSecond();
};

}  // namespace game
