/*
 * Pairs the skill table's row type with named constants for the skills that code singles out. A
 * row is plain data filled by the proto codec through ProtoFields; its leading columns describe
 * the skill and the rest, from HPMax on, are bonuses. The constants and the table meet only in the
 * ID value, so both have to change together.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/proto/Fields.h"

namespace game {

// Skill ids (SkillBase ID) that the combat code tests for.
enum class ESkillType : int32_t {
    // Stands apart from the others, which run without a gap from 3000 to 3017.
    KuoRongDanJia = 2013,
    ChuanQiangDan = 3000,
    JianSuDan = 3001,
    WanQuDanDao = 3002,
    TanLiDanDao = 3003,
    HuoLiYaZhi = 3004,
    HuiXuanDanDao = 3005,
    FangDaSheXian = 3006,
    ShiXueRuMing = 3007,
    ShenShangXianSu = 3008,
    ShiKongLieHeng = 3009,
    YinMiQianXing = 3010,
    WuXianDanYao = 3011,
    MiHuoDan = 3012,
    ShanGuangDan = 3013,
    ZhanDouBuJi = 3014,
    // This skill and the next two have their damage tuned in MixBase, not only in their own rows.
    // ZhanShaDamage is per mille, so 200 there means 20% extra damage.
    ZhanSha = 3015,
    PoFu = 3016,
    WuWei = 3017,
};

// One skill at one level; the attribute columns are what it adds to its holder. Key (ID, Level).
struct SkillBase {
    // The column that ESkillType values are compared with; the enum does not list values of Type.
    // It is a scoped enum, so comparing it with this integer takes a cast.
    int32_t ID = 0;
    int32_t Type = 0;
    // Part of the key, yet field 3 here, because Type sits between it and ID; in the other
    // attribute rows Level is field 2.
    int32_t Level = 0;
    std::string Name;
    int32_t CD = 0;
    int32_t AcrType = 0;
    int32_t WeaponID = 0;
    std::string Icon;
    std::string Desc;
    int32_t Random = 0;
    // First of the bonus columns; a value left at zero adds nothing to the holder.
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
        // The shared attributes run from 11 to 32 here, six above their EquipAttrib numbers, so
        // entries cannot be pasted from another row type unchanged.
        return Fields(
            Field<&SkillBase::ID>(1), Field<&SkillBase::Type>(2), Field<&SkillBase::Level>(3),
            Field<&SkillBase::Name>(4), Field<&SkillBase::CD>(5), Field<&SkillBase::AcrType>(6),
            Field<&SkillBase::WeaponID>(7), Field<&SkillBase::Icon>(8), Field<&SkillBase::Desc>(9),
            Field<&SkillBase::Random>(10), Field<&SkillBase::HPMax>(11), Field<&SkillBase::Damage>(12),
            Field<&SkillBase::Defense>(13), Field<&SkillBase::Vampire>(14), Field<&SkillBase::Dodge>(15),
            Field<&SkillBase::InjuryRebound>(16), Field<&SkillBase::Critical>(17),
            Field<&SkillBase::CriticalDamage>(18), Field<&SkillBase::RevertExp>(19),
            Field<&SkillBase::RevertHP>(20), Field<&SkillBase::RangeBonus>(21),
            Field<&SkillBase::FireRate>(22), Field<&SkillBase::Scale>(23), Field<&SkillBase::MagnetScale>(24),
            Field<&SkillBase::HitDefinitionScale>(25), Field<&SkillBase::AttackSpeed>(26),
            Field<&SkillBase::ReloadSpeed>(27), Field<&SkillBase::DrawSpeed>(28),
            Field<&SkillBase::MoveSpeed>(29), Field<&SkillBase::RotationSpeed>(30),
            Field<&SkillBase::ClipMax>(31), Field<&SkillBase::Vision>(32));
    }
};

}  // namespace game
