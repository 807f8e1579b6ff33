#pragma once
#include <cstdint>
#include <string>

#include "engine/proto/Fields.h"
#include "src/records/rows/LevelEnums.h"

namespace game {

// One pickup a spawner can draw: spawners draw by Weight among the rows of their own Type. Key ID.
struct RandomItemBase {
    int32_t ID = 0;
    int32_t Type = 0;  // ERandomType
    int32_t Weight = 0;
    std::string Prefab;  // networked template, created as an object of the room

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&RandomItemBase::ID>(1), Field<&RandomItemBase::Type>(2),
                      Field<&RandomItemBase::Weight>(3), Field<&RandomItemBase::Prefab>(4));
    }
};

}  // namespace game
