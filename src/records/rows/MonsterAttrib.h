/*
 * Describes monsters as one flat row of integers per level, score columns first and combat
 * attributes after them. Rows come out of a table file through the ProtoFields list, which pairs
 * each member with its field number. The attribute columns repeat the names used by the player,
 * equipment and skill rows, while the field numbers belong to this row type alone.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/proto/Fields.h"

namespace game {

// A monster's attributes at one level; KillFraction / 100 pickups drop at its death. Key (ID, Level).
struct MonsterAttrib {
    int32_t ID = 0;
    int32_t Level = 0;
    // With the divisor of 100, a value of 300 means three pickups at the monster's death.
    int32_t KillFraction = 0;
    int32_t AssistsFraction = 0;
    // From here to Vision the columns match EquipAttrib in name, order and number, 5 to 26; a
    // rename or insertion on one side ends that match.
    int32_t HPMax = 0;
    int32_t Damage = 0;
    int32_t Defense = 0;
    int32_t Vampire = 0;
    int32_t Dodge = 0;
    int32_t InjuryRebound = 0;
    int32_t Critical = 0;
    int32_t CriticalDamage = 0;
    int32_t RevertExp = 0;
    int32_t RevertHP = 0;
    int32_t RangeBonus = 0;
    int32_t FireRate = 0;
    int32_t Scale = 0;
    int32_t MagnetScale = 0;
    int32_t HitDefinitionScale = 0;
    int32_t AttackSpeed = 0;
    int32_t ReloadSpeed = 0;
    int32_t DrawSpeed = 0;
    int32_t MoveSpeed = 0;
    int32_t RotationSpeed = 0;
    int32_t ClipMax = 0;
    int32_t Vision = 0;

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        // The numbers identify columns in the table file, so members may be reordered in the
        // struct, but renumbering an entry means the table files have to be written again.
        return Fields(Field<&MonsterAttrib::ID>(1), Field<&MonsterAttrib::Level>(2),
                      Field<&MonsterAttrib::KillFraction>(3), Field<&MonsterAttrib::AssistsFraction>(4),
                      Field<&MonsterAttrib::HPMax>(5), Field<&MonsterAttrib::Damage>(6),
                      Field<&MonsterAttrib::Defense>(7), Field<&MonsterAttrib::Vampire>(8),
                      Field<&MonsterAttrib::Dodge>(9), Field<&MonsterAttrib::InjuryRebound>(10),
                      Field<&MonsterAttrib::Critical>(11), Field<&MonsterAttrib::CriticalDamage>(12),
                      Field<&MonsterAttrib::RevertExp>(13), Field<&MonsterAttrib::RevertHP>(14),
                      Field<&MonsterAttrib::RangeBonus>(15), Field<&MonsterAttrib::FireRate>(16),
                      Field<&MonsterAttrib::Scale>(17), Field<&MonsterAttrib::MagnetScale>(18),
                      Field<&MonsterAttrib::HitDefinitionScale>(19), Field<&MonsterAttrib::AttackSpeed>(20),
                      Field<&MonsterAttrib::ReloadSpeed>(21), Field<&MonsterAttrib::DrawSpeed>(22),
                      Field<&MonsterAttrib::MoveSpeed>(23), Field<&MonsterAttrib::RotationSpeed>(24),
                      Field<&MonsterAttrib::ClipMax>(25), Field<&MonsterAttrib::Vision>(26));
    }
};

}  // namespace game
