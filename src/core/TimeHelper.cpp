/*
 * Reads the current time in milliseconds, from the world's DeviceClock when one is set and else
 * from the system clock, and derives whole seconds and the local calendar form from it.
 */
#include "src/core/TimeHelper.h"

#include "engine/core/World.h"

namespace game {

std::int64_t TimeHelper::UnixTimeStamp() {
    // A missing world, a missing clock or an empty function each fall through to the system clock.
    if (auto* world = engine::World::TryCurrent())
        if (auto* clock = world->Find<DeviceClock>(); clock && clock->NowMilliseconds)
            return clock->NowMilliseconds();
    auto since = std::chrono::system_clock::now() - Origion;
    return std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
}

DateTime TimeHelper::UnixDateTime() {
    return UnixTimeStamp(ServerTime() / 1000);
}

DateTime TimeHelper::UnixTimeStamp(std::int64_t seconds) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&t, &local);
    DateTime out;
    out.UnixSeconds = seconds;
    // tm counts years from 1900 and months from 0: March 2024 arrives as 124 and 2.
    out.Year = local.tm_year + 1900;
    out.Month = local.tm_mon + 1;
    out.Day = local.tm_mday;
    out.Hour = local.tm_hour;
    out.Minute = local.tm_min;
    out.Second = local.tm_sec;
    return out;
}

std::int64_t TimeHelper::LocalSecond() {
    return UnixTimeStamp() / 1000;
}

}  // namespace game
