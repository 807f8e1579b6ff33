/*
 * Carries equipment bonuses per upgrade level as flat integer columns, with the upgrade price as a
 * nested record. The row has no logic of its own: the proto codec walks the ProtoFields list to
 * move values between a table file and the members. The columns from HPMax to Vision have the same
 * names and order as in the monster, player and skill rows.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/proto/Fields.h"
#include "src/records/rows/TableShapes.h"

namespace game {

// What an equipment item adds at one upgrade level, and the price of the next upgrade. Key (ID, Level).
struct EquipAttrib {
    using Coster = TablePrice;

    int32_t ID = 0;
    // Second half of the key: the same ID comes back once per level, so a lookup by ID alone is
    // ambiguous.
    int32_t Level = 0;
    std::string Name;
    int32_t Coefficient = 0;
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
    int32_t Clip = 0;
    // Null in a fresh row, so test it before reading the price. Copying a row copies only the
    // pointer: both copies then share one price object, and a change made through one shows in the
    // other.
    std::shared_ptr<Coster> StrengthenPrice;
    int32_t StrengthenCount = 0;

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        // HPMax to Vision take numbers 5 to 26 here, the same as in MonsterAttrib, but
        // PlayerAttrib starts them at 6 and SkillBase at 11.
        return Fields(Field<&EquipAttrib::ID>(1), Field<&EquipAttrib::Level>(2), Field<&EquipAttrib::Name>(3),
                      Field<&EquipAttrib::Coefficient>(4), Field<&EquipAttrib::HPMax>(5),
                      Field<&EquipAttrib::Damage>(6), Field<&EquipAttrib::Defense>(7),
                      Field<&EquipAttrib::Vampire>(8), Field<&EquipAttrib::Dodge>(9),
                      Field<&EquipAttrib::InjuryRebound>(10), Field<&EquipAttrib::Critical>(11),
                      Field<&EquipAttrib::CriticalDamage>(12), Field<&EquipAttrib::RevertExp>(13),
                      Field<&EquipAttrib::RevertHP>(14), Field<&EquipAttrib::RangeBonus>(15),
                      Field<&EquipAttrib::FireRate>(16), Field<&EquipAttrib::Scale>(17),
                      Field<&EquipAttrib::MagnetScale>(18), Field<&EquipAttrib::HitDefinitionScale>(19),
                      Field<&EquipAttrib::AttackSpeed>(20), Field<&EquipAttrib::ReloadSpeed>(21),
                      Field<&EquipAttrib::DrawSpeed>(22), Field<&EquipAttrib::MoveSpeed>(23),
                      Field<&EquipAttrib::RotationSpeed>(24), Field<&EquipAttrib::ClipMax>(25),
                      Field<&EquipAttrib::Vision>(26), Field<&EquipAttrib::Clip>(27),
                      Field<&EquipAttrib::StrengthenPrice>(28), Field<&EquipAttrib::StrengthenCount>(29));
    }
};

}  // namespace game
