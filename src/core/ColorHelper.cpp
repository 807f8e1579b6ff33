/*
 * Picks the colours for item qualities and teams, as rich-text markup or as colour values. Unknown
 * qualities and teams are no error: text comes back without a tag, and colours fall back to white.
 */
#include "src/core/ColorHelper.h"

#include "engine/core/Log.h"

namespace game {

std::string ColorHelper::GetQualityName(int quality, const std::string& text) {
    static constexpr const char* kHtml[] = {"#1A9042FF", "#1B4DC6FF", "#BC07A2FF", "#BC610CFF"};
    // Guards the table index below: quality 1 reads entry 0 and quality 4 reads entry 3, the last.
    if (quality < 1 || quality > 4) return text;
    return engine::Log::Format("<color={0}>{1}</color>", kHtml[quality - 1], text);
}

ColorHelper::Color ColorHelper::GetImageQualityColor(int quality) {
    switch (quality) {
        case 1:
            return ImageGreenColor;
        case 2:
            return ImageBlueColor;
        case 3:
            return ImagePurpleColor;
        case 4:
            return ImageGoldColor;
        default:
            return Color::White();
    }
}

ColorHelper::Color ColorHelper::GetTeamColor(ETeam team) {
    switch (team) {
        case ETeam::Red:
            return RedTeamColor;
        case ETeam::Blue:
            return BlueTeamColor;
        default:
            return Color::White();
    }
}

}  // namespace game
