/*
 * Turns an attribute's text name into its EPA value by searching a table in which a name's
 * position is the enum's number. The table has one entry more than EPA::MAX, so that MAX itself
 * has a name. An attribute added to EPA needs its name at the same position here. A name left out
 * still compiles, because the array fills its tail with empty views, but each later name then
 * yields the index before its own.
 */
#pragma once
// The attribute index by its member name, as buff rows name the attribute they change.
#include <array>
#include <optional>
#include <string_view>

#include "src/combat/EPA.h"

namespace game {

// The names of EPA, by index.
inline constexpr std::array<std::string_view, static_cast<int>(EPA::MAX) + 1> kEPANames{"NONE",
                                                                                        "HP_CURRENT",
                                                                                        "HP_MAX",
                                                                                        "DAMAGE",
                                                                                        "DEFENSE",
                                                                                        "DODGE",
                                                                                        "CRITICAL",
                                                                                        "CRITICAL_DAMAGE",
                                                                                        "REVERT_EXP",
                                                                                        "REVERT_HP",
                                                                                        "RANGE_BONUS",
                                                                                        "FIRE_RATE",
                                                                                        "MOVE_SPEED",
                                                                                        "ROTATION_SPEED",
                                                                                        "VAMPIRE",
                                                                                        "SCALE",
                                                                                        "INJURY_REBOUND",
                                                                                        "ATTACK_SPEED",
                                                                                        "RELOAD_SPEED",
                                                                                        "DRAW_SPEED",
                                                                                        "MAGNET_SCALE",
                                                                                        "HITDEFINITION_SCALE",
                                                                                        "CLIP_MAX",
                                                                                        "VISION",
                                                                                        "SKILL",
                                                                                        "GOD",
                                                                                        "MAX"};

// The match is exact and case-sensitive: "HP_MAX" is found at i = 2 and gives EPA::HP_MAX, while
// "hp_max" gives nothing. "MAX" is found at 26 and gives EPA::MAX, which is a value here but no
// valid index into arrays of EPA::MAX entries such as BuffManager's modifiers.
inline std::optional<EPA> EPAFromName(std::string_view name) {
    for (std::size_t i = 0; i < kEPANames.size(); ++i)
        if (kEPANames[i] == name) return static_cast<EPA>(i);
    // An unknown name stays distinct from "NONE" and "MAX", which both return a value, so a caller
    // can tell a bad name from a row that names no attribute.
    return std::nullopt;
}

}  // namespace game
