#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/proto/Fields.h"

namespace game {

// One item of a hero's default look. Key (UnitID, Index).
struct DefaultPlayerEquip {
    int32_t UnitID = 0;
    int32_t Index = 0;
    int32_t Show = 0;

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&DefaultPlayerEquip::UnitID>(1), Field<&DefaultPlayerEquip::Index>(2),
                      Field<&DefaultPlayerEquip::Show>(3));
    }
};

}  // namespace game
