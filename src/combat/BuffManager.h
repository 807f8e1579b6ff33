#pragma once
// A unit's active buffs by id, and per attribute index the summed multipliers (per mille) and
// addends of the buffs that change it. The attribute getters pass their values through Apply.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>

#include "src/combat/Buff.h"
#include "src/combat/EPA.h"

namespace game {

class CombatUnit;

class BuffManager {
public:
    using BuffMap = std::map<int, std::unique_ptr<Buff>>;

    explicit BuffManager(CombatUnit& owner);
    ~BuffManager();
    BuffManager(const BuffManager&) = delete;
    BuffManager& operator=(const BuffManager&) = delete;

    CombatUnit& Owner() const { return mOwner; }
    // The active buffs by their row's ID, at most one per id.
    const BuffMap& BuffList() const { return mBuffList; }

    // Nothing for a dead owner; an unknown id is logged.
    void AddBuff(int id);
    void Remove(int id);
    // Every active buff ends; also when the unit dies.
    void RemoveAll();
    void Clear() { RemoveAll(); }

    // Changes the modifiers of attrib; HP_CURRENT heals or hurts at once instead, and HP_MAX keeps
    // the unit's hit-point percentage.
    void Apply(EPA attrib, int multipy, int add);
    // The value with the modifiers of attrib.
    int Apply(EPA attrib, int value) const;

    void FrameStep(float deltaTime);

private:
    void AddBuff(const BuffBase& row);
    void End(std::unique_ptr<Buff> buff);
    void ApplyHPMax(int multipy, int add);
    void ApplyHPCurrent(int multipy, int add);

    CombatUnit& mOwner;
    BuffMap mBuffList;
    std::array<int, static_cast<int>(EPA::MAX)> mBuffMultipy{};
    std::array<int, static_cast<int>(EPA::MAX)> mBuffAdded{};
    std::array<bool, static_cast<int>(EPA::MAX)> mBuffDirty{};
    std::set<int> mStarting;  // ids whose start (and start list) is running
    uint64_t mSerial = 0;
};

}  // namespace game
