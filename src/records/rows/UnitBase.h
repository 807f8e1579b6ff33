#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/proto/Fields.h"

namespace game {

// The unit ids of the pets (UnitBase ID); code tests a unit's pet against them.
enum class EPetType : int32_t {
    Cat = 3000,
    Fox = 3001,
    Lion = 3002,
    Lizard = 3003,
    Wolf = 3004,
    Bird = 3005,
    Chick = 3006,
    Duck = 3007,
    Ow = 3008,
    Zebra = 3009,
    Deer = 3010,
    Bunny = 3011,
    Dog = 3012,
    Sheep = 3013,
    Cow = 3014,
    Horse = 3015,
    Panda = 3016,
    Pig = 3017,
    Turtle = 3018,
    Bear = 3019,
    Goat = 3020,
};

// One unit kind: heroes, monsters and pets share the table. Key ID.
struct UnitBase {
    // A skill and its cooldown; part of the table file's shapes, used by no member.
    struct SkillData {
        int32_t SkillID = 0;
        int32_t SkillCD = 0;
        std::string ToString() const { return std::to_string(SkillID) + ":" + std::to_string(SkillCD); }
        static constexpr auto ProtoFields() {
            using namespace engine::proto;
            return Fields(Field<&SkillData::SkillID>(1), Field<&SkillData::SkillCD>(2));
        }
    };

    int32_t ID = 0;
    std::string Name;
    std::string Desc;
    std::string Icon;
    std::string Prefab;
    std::string ShowPrefab;
    int32_t DefaultWeapon = 0;
    int32_t DefaultSkill = 0;

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&UnitBase::ID>(1), Field<&UnitBase::Name>(2), Field<&UnitBase::Desc>(3),
                      Field<&UnitBase::Icon>(4), Field<&UnitBase::Prefab>(5), Field<&UnitBase::ShowPrefab>(6),
                      Field<&UnitBase::DefaultWeapon>(7), Field<&UnitBase::DefaultSkill>(8));
    }
};

}  // namespace game
