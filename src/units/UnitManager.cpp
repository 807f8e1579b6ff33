/*
 * Keeps the lists of units that other code walks. Add files a unit by its component's current type
 * and camp, and calling it again after a camp change moves the unit between the camp lists without
 * a duplicate. Remove and Clear let go of the shared pointers held here.
 */
#include "src/units/UnitManager.h"

#include <algorithm>

#include "src/scene/PerSceneState.h"
#include "src/units/Unit.h"
#include "src/units/UnitInfo.h"

namespace game {
namespace {

// Hooks Clear into the per-scene reset during static initialisation, so units of an old scene are
// not kept alive by the lists.
const bool kCleared = PerSceneState::Units().Fill([] { UnitManager::Instance().Clear(); });

void Append(UnitManager::UnitList& list, const std::shared_ptr<Unit>& unit) {
    // The search makes a repeated Add harmless and keeps the unit at its first place in the order.
    if (std::find(list.begin(), list.end(), unit) == list.end()) list.push_back(unit);
}

void Erase(UnitManager::UnitList& list, const std::shared_ptr<Unit>& unit) {
    list.erase(std::remove(list.begin(), list.end(), unit), list.end());
}

}  // namespace

void UnitManager::Add(const std::shared_ptr<Unit>& unit) {
    const game::UnitInfo* info = unit ? unit->UnitInfo() : nullptr;
    if (!info) return;
    // Every unit marked as the local hero here is this client's own: its component turned the
    // others into remote heroes when it made them.
    if (info->UnitType == EUnitType::LOCAL_PLAYER) mLocalPlayer = unit;
    Append(mUnitInfos, unit);
    switch (info->UnitCamp) {
        case EUnitCamp::FRIEND:
            Append(mFriendInfos, unit);
            Erase(mEnemyInfos, unit);
            break;
        case EUnitCamp::ENEMY:
            Erase(mFriendInfos, unit);
            Append(mEnemyInfos, unit);
            break;
    }
}

void UnitManager::Remove(const std::shared_ptr<Unit>& unit) {
    const game::UnitInfo* info = unit ? unit->UnitInfo() : nullptr;
    if (info && info->UnitType == EUnitType::LOCAL_PLAYER) mLocalPlayer = nullptr;
    Erase(mUnitInfos, unit);
    // Both camp lists are searched, because the camp may have changed since the unit was added.
    Erase(mFriendInfos, unit);
    Erase(mEnemyInfos, unit);
}

void UnitManager::Clear() {
    mLocalPlayer = nullptr;
    mUnitInfos.clear();
    mEnemyInfos.clear();
    mFriendInfos.clear();
}

}  // namespace game
