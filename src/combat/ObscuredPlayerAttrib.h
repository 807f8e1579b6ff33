#pragma once
#include <cstdint>

namespace game {

// A hero's attribute totals, added up from table rows by member name (AttribHelper). It never
// leaves the client. DamageReduction has no attribute index and no name in AttribHelper: it stays 0.
struct ObscuredPlayerAttrib {
    int32_t NextExp = 0;
    int32_t KillFraction = 0;
    int32_t AssistsFraction = 0;
    int32_t HPMax = 0;
    int32_t Damage = 0;
    int32_t Defense = 0;
    int32_t DamageReduction = 0;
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

    bool operator==(const ObscuredPlayerAttrib&) const = default;
};

}  // namespace game
