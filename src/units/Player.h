#pragma once
// Stand-in: the hero of a player as every client sees it, as far as the local hero builds on it:
// the owner's data, the attribute totals of the level row, the hit points, death, revive and the
// choice of the weapon in hand among the two it holds.
#include <memory>

#include "src/combat/ObscuredPlayerAttrib.h"
#include "src/records/PlayerData.h"
#include "src/units/Unit.h"

namespace game {

class Player : public Unit {
public:
    explicit Player(game::UnitInfo& unitInfo);

    // None until set.
    const std::shared_ptr<game::PlayerData>& PlayerData() const { return mPlayerData; }
    void PlayerData(std::shared_ptr<game::PlayerData> value);

    void OnCreated() override;
    void UpdateAttributes() override;
    int GetAttrib(EPA idx) override;
    void SetCurHP(int value) override;
    // Held at HP_MAX; at 0 or below the hero dies.
    void AddHP(int value) override;
    void OnDead() override;
    void OnRevive() override;
    // Puts the main or the sub weapon of that row in hand and holsters the other.
    bool SetWeapon(const ItemBase* itemBase) override;

    // The room properties of the member who owns the hero's view: the nickname followed by these.
    static constexpr const char* kLevelKey = "Level";        // int: the hero's level
    static constexpr const char* kWeaponIDKey = "WeaponID";  // int: the ItemBase id of the weapon in hand

protected:
    std::shared_ptr<game::PlayerData> mPlayerData;
    ObscuredPlayerAttrib mMainAttrib;
    ObscuredPlayerAttrib mSkillAttrib;
    int mCurHP = 0;
};

}  // namespace game
