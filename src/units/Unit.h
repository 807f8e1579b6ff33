#pragma once
// Stand-in: a unit, as far as the lobby's model preview reads it: the UnitInfo that made it, and
// Equip, which re-dresses a hero from its player data. The units bring the real class.
#include <vector>

#include "engine/core/Ref.h"

namespace game {

struct ItemBase;
class UnitInfo;

class Unit {
public:
    virtual ~Unit() = default;
    // The component of the unit's object; none once the object has gone.
    UnitInfo* Info() const;
    virtual void Equip(const std::vector<const ItemBase*>* replacements) {}

private:
    friend class UnitInfo;
    engine::Ref<engine::Component> mUnitInfo;
};

}  // namespace game
