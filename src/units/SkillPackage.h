#pragma once
// A unit's skills: skill id to the level it holds. The record travels between clients (a remote
// call and a room property), so its field numbers are fixed.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/proto/Fields.h"

namespace game {

struct SkillBase;

struct SkillItem {
    // An empty item, as decoding makes it: a level and no row.
    SkillItem() = default;
    // The item of that level with its table row; a missing row is logged and the item has none.
    SkillItem(int id, int level);

    int32_t Level = 0;                           // 1 or more
    const game::SkillBase* SkillBase = nullptr;  // the row of (id, Level); not sent

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&SkillItem::Level>(1));
    }
};

struct SkillPackage {
    std::map<int32_t, SkillItem> Items;

    // The items whose row is of that type; items without a row do not count.
    int FindItemCountByType(int type) const;

    std::string Serialize() const;
    // A package of levels only, from another client: none (logged) when the bytes do not decode or
    // name a level that no skill can have, so a bad package is never applied in part.
    static std::optional<SkillPackage> Parse(std::string_view bytes);

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&SkillPackage::Items>(1));
    }
};

}  // namespace game
