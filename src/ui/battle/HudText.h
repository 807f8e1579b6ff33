#pragma once
// The battle HUD's text lines as functions of their inputs.
#include <string>

namespace game {

struct HudText {
    HudText() = delete;

    static constexpr int kPingWarn = 100;  // ms; slower pings show red

    // "延迟:<color=#{0}>{1}</color>   击杀:{2} 死亡:{3} 助攻:{4}"
    static std::string Info(int ping, int kills, int deaths, int assists);
    // "<color={0}>{1}</color>\n\n{2}": an empty clip in red.
    static std::string Clip(int clip, int maxClip);
    // "Lv.{0}   Exp.{1}%": the percentage with no decimals, a half rounded away from zero. A maximum
    // of 0 or less (not a level the tables give) reads 0%.
    static std::string Exp(int level, int curExp, int maxExp);
    // A float in its shortest form: 8, 6.4.
    static std::string Number(float value);
};

}  // namespace game
