#pragma once
// The battle's arithmetic that belongs to no one object: the damage of one hit, the three skill
// offers of a level-up, and random digit codes. Every draw comes from the world's random source, in
// the order written at each step, so a seeded source replays a fight.
//
// The codes are a core service (the session and the login window ask for them). The damage and the
// offers read units through the combat engine's view of a unit, so they are defined with it
// (src/combat/MathUtilityCombat.cpp, MathUtilitySkills.cpp); this header only names the types.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace game {

class CombatUnit;
enum class ECombatResult : int32_t;
struct SkillBase;

class MathUtility {
public:
    MathUtility() = delete;

    // One hit of self on target. modulus is the attack's per mille (already divided by the
    // volume's landed hits), fixedDamage its flat damage; tempDamage receives the damage. On the
    // client that owns self it also heals or hurts self and may give self a buff.
    static ECombatResult CalculateCombat(CombatUnit& self, CombatUnit& target, int modulus, int fixedDamage,
                                         int& tempDamage);

    // The three offers of a level-up (an entry may be empty); none for no player.
    static std::optional<std::array<const SkillBase*, 3>> GetRandomSkillBase(const CombatUnit* player);
    // A weapon skill the player does not hold, drawn by weight; none when there is none to offer.
    static const SkillBase* GetRandomWeaponSkillBase(const CombatUnit* player);

    // length decimal digits; empty for a length of 0 or below.
    static std::string GenerateRandomCode(int length);
};

}  // namespace game
