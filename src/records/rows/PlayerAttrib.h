/*
 * Gives a hero's starting numbers for each in-match level: experience and score columns, then the
 * shared block of combat attributes. The proto codec fills the members by field number, while
 * later copying into attribute records goes by member name. A column therefore has two identities,
 * and changing either one affects a different consumer.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/proto/Fields.h"

namespace game {

// A hero's base attributes at one in-match level. Attribute records copy these columns by member
// name, so the names are spelled exactly as the other attribute rows spell them. Key (ID, Level).
struct PlayerAttrib {
    int32_t ID = 0;
    int32_t Level = 0;
    // Found in this row type but not in the monster, equipment or skill rows; it pushes the
    // columns after it one number above their MonsterAttrib counterparts, so KillFraction is 4
    // here and 3 there.
    int32_t NextExp = 0;
    int32_t KillFraction = 0;
    int32_t AssistsFraction = 0;
    // Start of the 22 columns, through Vision, shared by name with the other attribute rows.
    // Rename one only together with its counterparts and the attribute records that copy it.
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
        // Field numbers are independent of the names used for copying: HPMax is 6 here and 5 in
        // MonsterAttrib, yet both are the same attribute to a copy by name.
        return Fields(Field<&PlayerAttrib::ID>(1), Field<&PlayerAttrib::Level>(2),
                      Field<&PlayerAttrib::NextExp>(3), Field<&PlayerAttrib::KillFraction>(4),
                      Field<&PlayerAttrib::AssistsFraction>(5), Field<&PlayerAttrib::HPMax>(6),
                      Field<&PlayerAttrib::Damage>(7), Field<&PlayerAttrib::Defense>(8),
                      Field<&PlayerAttrib::Vampire>(9), Field<&PlayerAttrib::Dodge>(10),
                      Field<&PlayerAttrib::InjuryRebound>(11), Field<&PlayerAttrib::Critical>(12),
                      Field<&PlayerAttrib::CriticalDamage>(13), Field<&PlayerAttrib::RevertExp>(14),
                      Field<&PlayerAttrib::RevertHP>(15), Field<&PlayerAttrib::RangeBonus>(16),
                      Field<&PlayerAttrib::FireRate>(17), Field<&PlayerAttrib::Scale>(18),
                      Field<&PlayerAttrib::MagnetScale>(19), Field<&PlayerAttrib::HitDefinitionScale>(20),
                      Field<&PlayerAttrib::AttackSpeed>(21), Field<&PlayerAttrib::ReloadSpeed>(22),
                      Field<&PlayerAttrib::DrawSpeed>(23), Field<&PlayerAttrib::MoveSpeed>(24),
                      Field<&PlayerAttrib::RotationSpeed>(25), Field<&PlayerAttrib::ClipMax>(26),
                      Field<&PlayerAttrib::Vision>(27));
    }
};

}  // namespace game
