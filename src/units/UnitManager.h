#pragma once
// The registry of the running battle scene's units on this client: the local player's hero, every
// registered unit in the order of registration, and the registered units split by camp (relative
// to this client). The lists hold references only; the units belong to their scene objects. The
// scene loader empties it at every level load.
#include <memory>
#include <vector>

#include "src/core/Singleton.h"

namespace game {

class Unit;

class UnitManager : public Singleton<UnitManager> {
public:
    using UnitList = std::vector<std::shared_ptr<Unit>>;

    // The hero this client owns, or none.
    const std::shared_ptr<Unit>& LocalPlayer() const { return mLocalPlayer; }
    void LocalPlayer(std::shared_ptr<Unit> unit) { mLocalPlayer = std::move(unit); }
    // Read only; callers do not register or unregister while they walk one.
    const UnitList& UnitInfos() const { return mUnitInfos; }
    const UnitList& FriendInfos() const { return mFriendInfos; }
    const UnitList& EnemyInfos() const { return mEnemyInfos; }

    // Registers the unit, or moves it to the list of its current camp.
    void Add(const std::shared_ptr<Unit>& unit);
    void Remove(const std::shared_ptr<Unit>& unit);
    // Empties the registry; the units themselves go with their scene.
    void Clear();

private:
    std::shared_ptr<Unit> mLocalPlayer;
    UnitList mUnitInfos;
    UnitList mFriendInfos;
    UnitList mEnemyInfos;
};

}  // namespace game
