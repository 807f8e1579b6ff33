/*
 * Holds one row of the buff table as plain columns that start zero or empty, plus the list that
 * binds them to proto fields. DecodeTableFile can fill a TableItemArray of these rows in file
 * order; it does not look at the row's key itself.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/proto/Fields.h"

namespace game {

// One buff. Type is 0 Once, 1 Keep, 2 Delta; times are milliseconds. Key ID.
struct BuffBase {
    int32_t ID = 0;
    std::string Name;
    std::string Desc;
    std::string Icon;
    int32_t Type = 0;
    int32_t Time = 0;
    int32_t Delta = 0;
    std::string AttribEffect;
    int32_t Multipy = 0;
    int32_t Add = 0;
    std::vector<int32_t> StartBuff;
    std::string TriggerEffect;
    std::string KeepEffect;
    std::string EndEffect;
    std::string Action;
    int32_t Override = 0;
    int32_t Show = 0;

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        // A new column needs both a member and an entry with an unused number here; with the
        // member alone, loading would leave it at its default.
        return Fields(
            Field<&BuffBase::ID>(1), Field<&BuffBase::Name>(2), Field<&BuffBase::Desc>(3),
            Field<&BuffBase::Icon>(4), Field<&BuffBase::Type>(5), Field<&BuffBase::Time>(6),
            Field<&BuffBase::Delta>(7), Field<&BuffBase::AttribEffect>(8), Field<&BuffBase::Multipy>(9),
            Field<&BuffBase::Add>(10), Field<&BuffBase::StartBuff>(11), Field<&BuffBase::TriggerEffect>(12),
            Field<&BuffBase::KeepEffect>(13), Field<&BuffBase::EndEffect>(14), Field<&BuffBase::Action>(15),
            Field<&BuffBase::Override>(16), Field<&BuffBase::Show>(17));
    }
};

}  // namespace game
