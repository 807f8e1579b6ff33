/*
 * Plain account data whose members start empty or zero, with a compile-time list that ties each of
 * them to a proto field number from 1 to 9.
 */
#pragma once
// Profile and money of an account.
#include <cstdint>
#include <string>

#include "engine/proto/Fields.h"
#include "src/records/Command.h"

namespace game {

struct UserAttrib : ICommand {
    std::string Avatar;
    std::string Flags;
    std::string Name;
    std::string Desc;
    std::int32_t Role = 0;  // ItemBase id of the chosen hero
    std::int32_t Level = 0;
    std::int32_t CurExp = 0;
    std::int32_t Gold = 0;
    std::int32_t Gem = 0;

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        // Writer and reader must agree on these numbers: Gem is field 9, so giving 9 to another
        // member would misread data already encoded.
        return Fields(Field<&UserAttrib::Avatar>(1), Field<&UserAttrib::Flags>(2),
                      Field<&UserAttrib::Name>(3), Field<&UserAttrib::Desc>(4), Field<&UserAttrib::Role>(5),
                      Field<&UserAttrib::Level>(6), Field<&UserAttrib::CurExp>(7),
                      Field<&UserAttrib::Gold>(8), Field<&UserAttrib::Gem>(9));
    }
};

}  // namespace game
