#pragma once
// Stand-in: the random digit codes of the combat maths and the skill offers of a level-up; the combat
// code brings the rest of the class.
#include <array>
#include <optional>
#include <string>

namespace game {

class CombatUnit;
struct SkillBase;

class MathUtility {
public:
    MathUtility() = delete;
    // The three offers of a level-up (an entry may be empty); none for no player.
    static std::optional<std::array<const SkillBase*, 3>> GetRandomSkillBase(const CombatUnit* player);
    // length decimal digits, each drawn uniformly from 0 to 9; empty for a length of 0 or below.
    static std::string GenerateRandomCode(int length);
};

}  // namespace game
