/*
 * Builds the HUD's strings from plain numbers, with colour tags in the text, and keeps no state.
 */
#include "src/ui/battle/HudText.h"

#include <charconv>
#include <cmath>

#include "engine/core/Log.h"

namespace game {

std::string HudText::Info(int ping, int kills, int deaths, int assists) {
    // The limit itself is still white: 100 ms stays white, 101 turns red.
    return engine::Log::Format("延迟:<color=#{0}>{1}</color>   击杀:{2} 死亡:{3} 助攻:{4}",
                               ping <= kPingWarn ? "FFFFFF" : "FF0000", ping, kills, deaths, assists);
}

std::string HudText::Clip(int clip, int maxClip) {
    return engine::Log::Format("<color={0}>{1}</color>\n\n{2}", clip < 1 ? "#FF0000FF" : "#FFFFFFFF", clip,
                               maxClip);
}

std::string HudText::Exp(int level, int curExp, int maxExp) {
    // The test avoids a division by zero. 1 of 8 gives 12.5, which lround makes 13.
    float percent = maxExp > 0 ? static_cast<float>(curExp) / static_cast<float>(maxExp) * 100.0f : 0.0f;
    return engine::Log::Format("Lv.{0}   Exp.{1}%", level, std::lround(percent));
}

std::string HudText::Number(float value) {
    char buffer[32];
    // to_chars writes no terminator, so the string ends at result.ptr.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace game
