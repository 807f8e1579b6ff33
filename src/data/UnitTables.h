/*
 * Defines how unit, skill, buff, attribute and default equipment rows are keyed. Units and buffs
 * have one row per ID, while the other tables combine two columns, so their managers also offer
 * the two-argument GetItem. The loader and the range search GetItems both rely on these keys.
 */
#pragma once
// The managers of the unit, skill and combat tables.
#include "src/records/rows/BuffBase.h"
#include "src/records/rows/DefaultPlayerEquip.h"
#include "src/records/rows/EquipAttrib.h"
#include "src/records/rows/MonsterAttrib.h"
#include "src/records/rows/PlayerAttrib.h"
#include "src/records/rows/SkillBase.h"
#include "src/data/TableManager.h"
#include "src/records/rows/UnitBase.h"

namespace game {

class UnitBaseManager final : public TableManager<UnitBase, UnitBaseManager> {
public:
    std::int64_t Key(const UnitBase& item) const override { return item.ID; }
};

class SkillBaseManager final : public CompositeTableManager<SkillBase, SkillBaseManager> {
public:
    // Level 2 of skill 3000 is found by GetItem(3000, 2), and GetItems(3000) gives all its levels
    // if the file is sorted by key.
    std::int64_t Key(const SkillBase& item) const override { return CompositeKey(item.ID, item.Level); }
};

class BuffBaseManager final : public TableManager<BuffBase, BuffBaseManager> {
public:
    std::int64_t Key(const BuffBase& item) const override { return item.ID; }
};

class PlayerAttribManager final : public CompositeTableManager<PlayerAttrib, PlayerAttribManager> {
public:
    std::int64_t Key(const PlayerAttrib& item) const override { return CompositeKey(item.ID, item.Level); }
};

class MonsterAttribManager final : public CompositeTableManager<MonsterAttrib, MonsterAttribManager> {
public:
    std::int64_t Key(const MonsterAttrib& item) const override { return CompositeKey(item.ID, item.Level); }
};

class EquipAttribManager final : public CompositeTableManager<EquipAttrib, EquipAttribManager> {
public:
    std::int64_t Key(const EquipAttrib& item) const override { return CompositeKey(item.ID, item.Level); }
};

class DefaultPlayerEquipManager final
    : public CompositeTableManager<DefaultPlayerEquip, DefaultPlayerEquipManager> {
public:
    std::int64_t Key(const DefaultPlayerEquip& item) const override {
        // UnitID comes first so that GetItems(UnitID) can return a unit's whole default set; with
        // the columns swapped it would group by Index.
        return CompositeKey(item.UnitID, item.Index);
    }
};

}  // namespace game
