#pragma once
// The ranked team mode's daily opening hours, from the first MixBase row's StartTime and StopTime.
#include <optional>
#include <string>
#include <string_view>

namespace game::RankedHours {

struct State {
    bool Open = false;
    int Minutes = 0;  // whole minutes until the next opening, while closed
};

// Seconds after midnight of a "HH:MM[:SS]" time of day; none for any other text.
std::optional<int> TimeOfDay(std::string_view text);
// Start and stop both count as open; after the stop the next opening is tomorrow's start.
State At(int nowSeconds, int startSeconds, int stopSeconds);
// The ranked button's line while closed: "距离开启 {0}小时{1}分钟".
std::string ClosedLine(int minutes);

}  // namespace game::RankedHours
