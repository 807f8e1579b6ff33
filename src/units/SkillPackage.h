#pragma once
// A unit's skills: skill id to the level it holds. The record travels between clients, so its
// field numbers are fixed.
#include <cstdint>
#include <map>

#include "engine/proto/Fields.h"

namespace game {

struct SkillBase;

struct SkillItem {
    int32_t Level = 0;                           // 1 or more
    const game::SkillBase* SkillBase = nullptr;  // the row of (id, Level); not sent

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&SkillItem::Level>(1));
    }
};

struct SkillPackage {
    std::map<int32_t, SkillItem> Items;

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&SkillPackage::Items>(1));
    }
};

}  // namespace game
