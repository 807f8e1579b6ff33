#pragma once
// Copies, adds and clears attribute values between records by member name. The names are the
// contract between ObscuredPlayerAttrib and the attribute rows of the tables (PlayerAttrib,
// MonsterAttrib, EquipAttrib, SkillBase ...): a row contributes exactly those of the names that it
// has as int members, spelled the same.
#include <array>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "src/combat/ObscuredPlayerAttrib.h"

namespace game {

namespace detail {

// Calls visit(name, member) for each of AttribNames, in that order, that the record has as an
// int member.
template <class R, class F>
void VisitAttribs(R& record, F&& visit) {
#define TUMBLEROO_VISIT_ATTRIB(member)                                                       \
    if constexpr (requires { record.member; })                                               \
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(record.member)>, int32_t>) \
            visit(std::string_view(#member), record.member);
    TUMBLEROO_VISIT_ATTRIB(NextExp)
    TUMBLEROO_VISIT_ATTRIB(KillFraction)
    TUMBLEROO_VISIT_ATTRIB(AssistsFraction)
    TUMBLEROO_VISIT_ATTRIB(HPMax)
    TUMBLEROO_VISIT_ATTRIB(Damage)
    TUMBLEROO_VISIT_ATTRIB(Defense)
    TUMBLEROO_VISIT_ATTRIB(Vampire)
    TUMBLEROO_VISIT_ATTRIB(Dodge)
    TUMBLEROO_VISIT_ATTRIB(InjuryRebound)
    TUMBLEROO_VISIT_ATTRIB(Critical)
    TUMBLEROO_VISIT_ATTRIB(CriticalDamage)
    TUMBLEROO_VISIT_ATTRIB(RevertExp)
    TUMBLEROO_VISIT_ATTRIB(RevertHP)
    TUMBLEROO_VISIT_ATTRIB(RangeBonus)
    TUMBLEROO_VISIT_ATTRIB(FireRate)
    TUMBLEROO_VISIT_ATTRIB(Scale)
    TUMBLEROO_VISIT_ATTRIB(MagnetScale)
    TUMBLEROO_VISIT_ATTRIB(HitDefinitionScale)
    TUMBLEROO_VISIT_ATTRIB(AttackSpeed)
    TUMBLEROO_VISIT_ATTRIB(ReloadSpeed)
    TUMBLEROO_VISIT_ATTRIB(DrawSpeed)
    TUMBLEROO_VISIT_ATTRIB(MoveSpeed)
    TUMBLEROO_VISIT_ATTRIB(RotationSpeed)
    TUMBLEROO_VISIT_ATTRIB(ClipMax)
    TUMBLEROO_VISIT_ATTRIB(Vision)
#undef TUMBLEROO_VISIT_ATTRIB
}

}  // namespace detail

class AttribHelper {
public:
    AttribHelper() = delete;

    // The members of ObscuredPlayerAttrib that the helper handles: all but DamageReduction.
    static constexpr std::array<std::string_view, 25> AttribNames{
        "NextExp",     "KillFraction", "AssistsFraction", "HPMax",     "Damage",         "Defense",
        "Vampire",     "Dodge",        "InjuryRebound",   "Critical",  "CriticalDamage", "RevertExp",
        "RevertHP",    "RangeBonus",   "FireRate",        "Scale",     "MagnetScale",    "HitDefinitionScale",
        "AttackSpeed", "ReloadSpeed",  "DrawSpeed",       "MoveSpeed", "RotationSpeed",  "ClipMax",
        "Vision"};

    // A new record whose named members take the row's members of the same names (0 where the row
    // has none, and all 0 for no row).
    template <class R>
    static ObscuredPlayerAttrib CalcObscuredPlayerAttrib(const R* obj) {
        ObscuredPlayerAttrib out;
        if (!obj) return out;
        detail::VisitAttribs(
            out, [&](std::string_view name, int32_t& member) { member = GetAttribValue(obj, name); });
        return out;
    }

    // source += value for each named member, wrapping at 32 bits; source is changed and returned.
    static ObscuredPlayerAttrib& AttribMerger(ObscuredPlayerAttrib& source,
                                              const ObscuredPlayerAttrib& value);
    // source = value for each named member; changed and returned.
    static ObscuredPlayerAttrib& AttribReplace(ObscuredPlayerAttrib& source,
                                               const ObscuredPlayerAttrib& value);
    // Each named member set to 0; changed and returned.
    static ObscuredPlayerAttrib& AttribClear(ObscuredPlayerAttrib& source);

    // The record's int member called name (exactly, case included); 0 for no record or no such member.
    template <class R>
    static int32_t GetAttribValue(const R* obj, std::string_view name) {
        int32_t out = 0;
        if (obj)
            detail::VisitAttribs(*obj, [&](std::string_view member, const int32_t& value) {
                if (member == name) out = value;
            });
        return out;
    }

    // Sets the record's int member called name; nothing for no record or no such member.
    template <class R>
    static void SetAttribValue(R* obj, std::string_view name, int32_t value) {
        if (obj)
            detail::VisitAttribs(*obj, [&](std::string_view member, int32_t& target) {
                if (member == name) target = value;
            });
    }
};

}  // namespace game
