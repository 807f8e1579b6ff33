// Stand-in: see Player.h.
#include "src/units/Player.h"

#include "src/combat/AttribHelper.h"
#include "src/combat/BuffManager.h"
#include "src/data/UnitTables.h"
#include "src/records/rows/ItemBase.h"
#include "src/units/UnitInfo.h"
#include "src/units/WeaponBase.h"

namespace game {

Player::Player(game::UnitInfo& unitInfo) : Unit(unitInfo) {}

void Player::PlayerData(std::shared_ptr<game::PlayerData> value) {
    mPlayerData = std::move(value);
    UpdateAttributes();
    AddHP(GetAttrib(EPA::HP_MAX));
}

void Player::OnCreated() {
    Unit::OnCreated();
    UpdateAttributes();
    AddHP(GetAttrib(EPA::HP_MAX));
}

void Player::UpdateAttributes() {
    if (const game::UnitInfo* info = UnitInfo())
        if (const PlayerAttrib* row = PlayerAttribManager::Instance().GetItem(info->UnitID, info->Level))
            mMainAttrib = AttribHelper::CalcObscuredPlayerAttrib(row);
    Unit::UpdateAttributes();
}

int Player::GetAttrib(EPA idx) {
    int value = 0;
    switch (idx) {
        case EPA::HP_CURRENT:
            return mCurHP;
        case EPA::HP_MAX:
            value = mMainAttrib.HPMax;
            break;
        case EPA::RANGE_BONUS:
            value = mMainAttrib.RangeBonus;
            break;
        case EPA::MOVE_SPEED:
            value = mMainAttrib.MoveSpeed;
            break;
        case EPA::ROTATION_SPEED:
            value = mMainAttrib.RotationSpeed;
            break;
        case EPA::SCALE:
            value = mMainAttrib.Scale;
            break;
        case EPA::ATTACK_SPEED:
            value = mMainAttrib.AttackSpeed;
            break;
        case EPA::RELOAD_SPEED:
            value = mMainAttrib.ReloadSpeed;
            break;
        case EPA::DRAW_SPEED:
            value = mMainAttrib.DrawSpeed;
            break;
        case EPA::MAGNET_SCALE:
            value = mMainAttrib.MagnetScale;
            break;
        case EPA::CLIP_MAX:
            value = mMainAttrib.ClipMax;
            break;
        case EPA::VISION:
            value = mMainAttrib.Vision;
            break;
        default:
            break;
    }
    return BuffManager() ? BuffManager()->Apply(idx, value) : value;
}

void Player::SetCurHP(int value) {
    mCurHP = value;
    Unit::SetCurHP(value);
}

void Player::AddHP(int value) {
    const int hpMax = GetAttrib(EPA::HP_MAX);
    int v = mCurHP + value;
    if (v >= hpMax) v = hpMax;
    if (v <= 0) {
        mCurHP = 0;
        OnDead();
    } else {
        mCurHP = v;
    }
    Unit::AddHP(value);
}

void Player::OnDead() {
    Unit::OnDead();
}

void Player::OnRevive() {
    Unit::OnRevive();
}

bool Player::SetWeapon(const ItemBase* itemBase) {
    if (!itemBase) return false;
    WeaponBase* main = MainWeapon();
    WeaponBase* sub = SubWeapon();
    WeaponBase* chosen = nullptr;
    for (WeaponBase* weapon : {main, sub})
        if (weapon && weapon->ItemBase() && weapon->ItemBase()->ID == itemBase->ID) chosen = weapon;
    if (!chosen) return false;
    for (WeaponBase* weapon : {main, sub})
        if (weapon) weapon->IsSelect = weapon == chosen;
    UpdateAttributes();
    return Unit::SetWeapon(itemBase);
}

}  // namespace game
