#pragma once
#include <string>

#include "engine/math/Color.h"
#include "src/records/ETeam.h"

namespace game {

// The game's fixed colours and the quality colours of items.
class ColorHelper {
public:
    using Color = engine::Color;
    static constexpr Color NormalGrassColor{1, 1, 1, 1};
    static constexpr Color TransparentGrassColor{1, 1, 1, 0.3f};
    static constexpr Color NormalUnitMainColor{1, 1, 1, 1};
    static constexpr Color TranslucentUnitMainColor{1, 1, 1, 0.5f};
    static constexpr Color NormalUnitOutlineColor{0, 0, 0, 1};
    static constexpr Color TranslucentUnitOutlineColor{0, 0, 0, 0.5f};
    static constexpr Color ImageGreenColor{26 / 255.f, 144 / 255.f, 66 / 255.f, 128 / 255.f};
    static constexpr Color ImageBlueColor{27 / 255.f, 77 / 255.f, 198 / 255.f, 128 / 255.f};
    static constexpr Color ImagePurpleColor{188 / 255.f, 7 / 255.f, 162 / 255.f, 128 / 255.f};
    static constexpr Color ImageGoldColor{188 / 255.f, 97 / 255.f, 12 / 255.f, 128 / 255.f};
    static constexpr Color ImageFriendColor{140 / 255.f, 247 / 255.f, 45 / 255.f, 1};
    static constexpr Color ImageEnemyColor{0.8f, 57 / 255.f, 24 / 255.f, 1};
    static constexpr Color TextFriendColor{75 / 255.f, 1, 0, 1};
    static constexpr Color TextEnemyColor{1, 1, 1, 1};
    static constexpr Color NormalRimColor{1, 1, 1, 1};
    static constexpr Color TranslucentRimColor{1, 1, 1, 0};
    static constexpr Color RedTeamColor{115 / 255.f, 0, 0, 1};
    static constexpr Color BlueTeamColor{0, 68 / 255.f, 115 / 255.f, 1};
    static constexpr Color AcrEnableColor{1, 1, 1, 35 / 255.f};
    static constexpr Color AcrDisableColor{1, 0, 0, 35 / 255.f};

    // The text in the opaque colour of quality 1 to 4; any other quality leaves it as it is.
    static std::string GetQualityName(int quality, const std::string& text);
    // The half-transparent backdrop of quality 1 to 4; white for any other.
    static Color GetImageQualityColor(int quality);
    static Color GetTeamColor(ETeam team);
};

}  // namespace game
