// What the player triggers besides moving and shooting: the two skills, the switch between the
// main and the sub weapon, firing and reloading as the weapon animations' clip events call them,
// rolling on strength, and emotes.
#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/net/NetworkView.h"
#include "src/data/UnitTables.h"
#include "src/records/rows/ItemBase.h"
#include "src/ui/framework/UIHelper.h"
#include "src/units/EmoHelper.h"
#include "src/units/LocalPlayer.h"
#include "src/units/LocalPlayerHooks.h"
#include "src/units/UnitInfo.h"
#include "src/units/WeaponBase.h"

namespace game {
namespace {

constexpr int kMaxStrength = 100;
// A full bar of 100 pays for two rolls in a row.
constexpr int kRollCost = 50;
constexpr int kFullClipBuff = 3020;  // what ShenShangXianSu adds at a full clip

}  // namespace

// Only the ids of the two equipped skills pass; for another id no buff is added and nothing is
// counted.
void LocalPlayer::UseSkill(int id) {
    if (Dead()) return;
    const SkillBase* skill = nullptr;
    if (mMainSkillBase && mMainSkillBase->ID == id)
        skill = mMainSkillBase;
    else if (mSubSkillBase && mSubSkillBase->ID == id)
        skill = mSubSkillBase;
    if (!skill) return;
    AddBuff(id);
    UIHelper::SetFightTip(skill->Desc);
    mUseSkillCount += 1;
    CheckAppeared();
    // The cat heals 15% of full health, rounded up: 1010 gives 152. It is tested first, so a hero
    // with both pets gets no strength from the dog.
    if (ContainsPet(EPetType::Cat))
        AddHP(static_cast<int>(std::ceil(static_cast<float>(GetAttrib(EPA::HP_MAX)) * 0.15f)));
    else if (ContainsPet(EPetType::Dog))
        AddStrength(40);
    Player::UseSkill(id);
}

// The base call switches the weapon, so CurrentWeapon is read only after it succeeds.
bool LocalPlayer::SetWeapon(const ItemBase* itemBase) {
    if (!Player::SetWeapon(itemBase)) return false;
    WeaponBase* weapon = CurrentWeapon();
    const game::ItemBase* row = weapon ? weapon->ItemBase() : nullptr;
    if (!row) return true;
    if (engine::Animator* animator = Animator()) animator->SetInteger("Automatic", row->Automatic);
    // An empty weapon starts reloading as it is drawn; a loaded one cancels the reload left over
    // from the previous weapon.
    mReload = weapon->Clip() <= 0;
    if (engine::NetworkView* view = NetworkView())
        view->RPC("RPCWeapon", engine::net::RpcTarget::Others, {engine::Variant(row->ID)});
    const std::string nickname = OwnerNickname();
    if (!nickname.empty()) SetRoomProperty(nickname + kWeaponIDKey, engine::net::Value(row->ID));
    return true;
}

void LocalPlayer::ReceiveFire() {
    WeaponBase* weapon = CurrentWeapon();
    if (!weapon) return;
    CheckAppeared();
    if (!ContainsSkill(ESkillType::WuXianDanYao)) {
        weapon->Clip(weapon->Clip() - 1);
        LocalPlayerHooks::BindWeaponInfo()();
    }
    // Firing the last round, 1 to 0, asks for the reload; FrameStep hands the flag to the
    // animator.
    if (weapon->Clip() <= 0) mReload = true;
    Player::ReceiveFire();
}

// Type 1 inserts one round and -1 fills the clip. mReload stays set until the clip is full, so a
// weapon at 4 of 6 needs two inserts to end its reload.
void LocalPlayer::Reload(int type) {
    WeaponBase* weapon = CurrentWeapon();
    if (!weapon) return;
    if (type == 1)
        weapon->Clip(weapon->Clip() + 1);
    else if (type == -1)
        weapon->Clip(weapon->MaxClip());
    if (weapon->Clip() >= weapon->MaxClip()) {
        mReload = false;
        if (ContainsSkill(ESkillType::ShenShangXianSu)) AddBuff(kFullClipBuff);
    }
    LocalPlayerHooks::BindWeaponInfo()();
    Player::Reload(type);
}

void LocalPlayer::ReloadWeapon() {
    WeaponBase* weapon = CurrentWeapon();
    if (!weapon) return;
    // With a full clip this clears the flag instead of starting a reload.
    mReload = weapon->Clip() < weapon->MaxClip();
    Player::ReloadWeapon();
}

void LocalPlayer::UseRolling() {
    // This check keeps strength from falling below zero, as AddStrength caps only the top.
    if (mStrength < kRollCost) return;
    AddStrength(-kRollCost);
    if (engine::Animator* animator = Animator()) animator->SetTrigger("Rolling");
    if (ContainsPet(EPetType::Goat)) AddFraction(100);
    Player::UseRolling();
}

void LocalPlayer::AddStrength(int value) {
    // 80 plus 40 stops at 100. The base call below still gets the uncapped 40.
    mStrength = std::min(mStrength + value, kMaxStrength);
    LocalPlayerHooks::BindStrength()(mStrength);
    Player::AddStrength(value);
}

void LocalPlayer::UseEmo(int type, int index) {
    // A hero whose template takes no overhead box has nowhere to show an emote.
    const game::UnitInfo* info = UnitInfo();
    if (!info || !info->AddUnitNameBox) return;
    // A negative index asks for a pick by type. It is made once, before the call goes out, so the
    // other clients receive the same emote that is shown here.
    if (index < 0) index = EmoHelper::GetIndex(type);
    if (engine::NetworkView* view = NetworkView())
        view->RPC("RPCEmo", engine::net::RpcTarget::Others, {engine::Variant(type), engine::Variant(index)});
    Player::UseEmo(type, index);
}

}  // namespace game
