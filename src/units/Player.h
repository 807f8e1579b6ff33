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
    const game::PlayerData* PlayerData() const { return mPlayerData.get(); }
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

protected:
    ObscuredPlayerAttrib mMainAttrib;
    ObscuredPlayerAttrib mSkillAttrib;

private:
    std::shared_ptr<game::PlayerData> mPlayerData;
    int mCurHP = 0;
};

}  // namespace game
