/*
 * Parses times of day into seconds after midnight and tells from them whether the mode is open or
 * how many minutes remain.
 */
#include "src/ui/lobby/RankedHours.h"

#include <charconv>
#include <cstdlib>

#include "engine/core/Log.h"

namespace game::RankedHours {
namespace {

constexpr int kDay = 24 * 60 * 60;

std::optional<int> Number(std::string_view part, int limit) {
    int value = 0;
    auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    // The whole part must be digits within the limit: from_chars alone would accept a minus sign
    // or stop early at trailing text.
    if (ec != std::errc() || end != part.data() + part.size() || part.empty() || value < 0 || value >= limit)
        return std::nullopt;
    return value;
}

}  // namespace

std::optional<int> TimeOfDay(std::string_view text) {
    int parts[3] = {0, 0, 0};
    const int limits[3] = {24, 60, 60};
    int count = 0;
    while (true) {
        const std::size_t colon = text.find(':');
        std::optional<int> n = Number(text.substr(0, colon), limits[count]);
        if (!n) return std::nullopt;
        parts[count++] = *n;
        if (colon == std::string_view::npos) break;
        // A colon after the third part means a fourth one, which is refused.
        if (count == 3) return std::nullopt;
        text.remove_prefix(colon + 1);
    }
    if (count < 2) return std::nullopt;
    // "18:30" gives 18 * 3600 + 30 * 60 = 66600.
    return parts[0] * 3600 + parts[1] * 60 + parts[2];
}

State At(int nowSeconds, int startSeconds, int stopSeconds) {
    if (nowSeconds < startSeconds) return {false, std::abs(nowSeconds - startSeconds) / 60};
    if (nowSeconds <= stopSeconds) return {true, 0};
    // Open from 66600 to 75600, at 22:00 (79200) this gives (153000 - 79200) / 60 = 1230 minutes,
    // shown as 20 and 30.
    return {false, std::abs(nowSeconds - (startSeconds + kDay)) / 60};
}

std::string ClosedLine(int minutes) {
    return engine::Log::Format("距离开启 {0}小时{1}分钟", (minutes / 60) % 60, minutes % 60);
}

}  // namespace game::RankedHours
