// The hero's account record, its attribute blocks and its hit points.
#include "src/units/Player.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "src/combat/AttribHelper.h"
#include "src/combat/BuffManager.h"
#include "src/core/pools/PoolPrefabHelper.h"
#include "src/data/UnitTables.h"
#include "src/net/EquipItem.h"
#include "src/records/PlayerData.h"
#include "src/records/rows/ItemBase.h"
#include "src/records/rows/ItemEnums.h"
#include "src/units/UnitInfo.h"
#include "src/units/WeaponBase.h"

namespace game {
namespace {

// Two attribute blocks are rebuilt from table rows, worn items, the held weapon and skills;
// GetAttrib combines them on each read and lets the buffs change the result. Hit points are kept
// apart from the blocks, and AddHP limits them by the maximum GetAttrib gives at that moment. So
// the blocks must be filled before any heal: with a maximum of 0 the heal would end in OnDead.
// Both a new account record and the unit's creation follow that order.
constexpr float kEffectSeconds = 3.0f;

// An item whose table row is absent matches no kind, so it adds nothing to either block.
bool IsEquipOf(const Item& item, EItemEquipSub sub) {
    return item.ItemBase && item.ItemBase->SubType == static_cast<int>(sub);
}

// A null row leaves the block as it is, so callers can pass a table lookup's result straight in.
void AddRow(ObscuredPlayerAttrib& block, const EquipAttrib* row) {
    if (row) AttribHelper::AttribMerger(block, AttribHelper::CalcObscuredPlayerAttrib(row));
}

}  // namespace

Player::Player(game::UnitInfo& unitInfo) : Unit(unitInfo) {}

Player::~Player() = default;

// The bonus is per mille: main 200 with bonus 150 adds 200 x 150 / 1000 = 30 and gives 230. Small
// shares vanish in the division: main 5 with bonus 150 adds 750 / 1000 = 0 and stays 5.
int Player::Multiplied(int main, int bonus) {
    // In 64 bits: a large block times a large per-mille bonus must not wrap before the division.
    const long long product = static_cast<long long>(main) * bonus / 1000;
    return static_cast<int>(main + product);
}

// Each attribute needs its own case, and the choice of Multiplied or Added fixes the unit of its
// bonus: a bonus of 100 on Damage means a tenth more, on Defense 100 points more. HP_CURRENT is in
// neither block and would give 0 here, so GetAttrib answers it first.
int Player::Combine(const ObscuredPlayerAttrib& m, const ObscuredPlayerAttrib& b, EPA idx) {
    switch (idx) {
        case EPA::HP_MAX:
            return Multiplied(m.HPMax, b.HPMax);
        case EPA::DAMAGE:
            return Multiplied(m.Damage, b.Damage);
        case EPA::DEFENSE:
            return Added(m.Defense, b.Defense);
        case EPA::DODGE:
            return Added(m.Dodge, b.Dodge);
        case EPA::CRITICAL:
            return Added(m.Critical, b.Critical);
        case EPA::CRITICAL_DAMAGE:
            return Added(m.CriticalDamage, b.CriticalDamage);
        case EPA::REVERT_EXP:
            return Added(m.RevertExp, b.RevertExp);
        case EPA::REVERT_HP:
            return Added(m.RevertHP, b.RevertHP);
        case EPA::RANGE_BONUS:
            return Multiplied(m.RangeBonus, b.RangeBonus);
        case EPA::FIRE_RATE:
            return Multiplied(m.FireRate, b.FireRate);
        case EPA::MOVE_SPEED:
            return Multiplied(m.MoveSpeed, b.MoveSpeed);
        case EPA::ROTATION_SPEED:
            return Multiplied(m.RotationSpeed, b.RotationSpeed);
        case EPA::VAMPIRE:
            return Added(m.Vampire, b.Vampire);
        case EPA::SCALE:
            return Multiplied(m.Scale, b.Scale);
        case EPA::INJURY_REBOUND:
            return Added(m.InjuryRebound, b.InjuryRebound);
        case EPA::ATTACK_SPEED:
            return Multiplied(m.AttackSpeed, b.AttackSpeed);
        case EPA::RELOAD_SPEED:
            return Multiplied(m.ReloadSpeed, b.ReloadSpeed);
        case EPA::DRAW_SPEED:
            return Multiplied(m.DrawSpeed, b.DrawSpeed);
        case EPA::MAGNET_SCALE:
            return Added(m.MagnetScale, b.MagnetScale);
        case EPA::HITDEFINITION_SCALE:
            return Added(m.HitDefinitionScale, b.HitDefinitionScale);
        case EPA::CLIP_MAX:
            return Added(m.ClipMax, b.ClipMax);
        case EPA::VISION:
            return Added(m.Vision, b.Vision);
        default:
            return 0;
    }
}

// The record is stored and its packages initialised first, because both attribute passes and the
// equip pass read the worn items from it. A null record is accepted: the blocks are then rebuilt
// without items.
void Player::PlayerData(std::shared_ptr<game::PlayerData> value) {
    mPlayerData = std::move(value);
    if (mPlayerData && mPlayerData->Packages) mPlayerData->Packages->Init();
    UpdateAttributes();
    UpdateSkillAttributes();
    AddHP(GetAttrib(EPA::HP_MAX));
    Equip({});
    if (OverheadBox* box = UnitNameBox(); box && mPlayerData && mPlayerData->Attrib)
        box->SetName(mPlayerData->Attrib->Name);
}

// Attributes are built here from whatever is known so far; a record that comes later repeats the
// work through PlayerData.
void Player::OnCreated() {
    Unit::OnCreated();
    UpdateAttributes();
    UpdateSkillAttributes();
    AddHP(GetAttrib(EPA::HP_MAX));
    if (engine::Transform* transform = Transform())
        for (engine::Transform* child : transform->children())
            if (child->gameObject().name() == "Shadow") {
                // Only direct children are searched and the first match is kept. SetTransparency
                // switches this object off while the hero is hidden.
                mShadow = child;
                break;
            }
}

void Player::UpdateAttributes() {
    // Cleared first: a level without a row must not leave the last level's values to add onto.
    AttribHelper::AttribClear(mMainAttrib);
    const game::UnitInfo* info = UnitInfo();
    const int unitId = info ? info->UnitID : 0;
    const int level = info ? info->Level : 0;
    if (const PlayerAttrib* row = PlayerAttribManager::Instance().GetItem(unitId, level))
        AttribHelper::AttribReplace(mMainAttrib, AttribHelper::CalcObscuredPlayerAttrib(row));
    else
        engine::Log::Error("Player: 找不到表格数据PlayerAttrib[{0},{1}]", unitId, level);
    // Only the hero item counts towards the main block, at the item's own level. Body and pet
    // items go to the bonus block in UpdateSkillAttributes; adding them here too would count them
    // twice.
    if (mPlayerData && mPlayerData->Packages && mPlayerData->Packages->BackPack)
        for (const auto& item : mPlayerData->Packages->BackPack->FindEquipItems())
            if (IsEquipOf(*item, EItemEquipSub::HERO))
                AddRow(mMainAttrib,
                       EquipAttribManager::Instance().GetItem(item->BaseID, item->Attrib->Level));
    // The held weapon's row is always looked up at level 1, unlike the hero item's.
    if (WeaponBase* weapon = CurrentWeapon(); weapon && weapon->ItemBase())
        AddRow(mMainAttrib, EquipAttribManager::Instance().GetItem(weapon->ItemBase()->ID, 1));
    Unit::UpdateAttributes();
}

// Rebuilt from nothing on each call, so an item taken off or a skill lost drops out without being
// subtracted. Skills without a table row are skipped.
void Player::UpdateSkillAttributes() {
    AttribHelper::AttribClear(mSkillAttrib);
    if (mPlayerData && mPlayerData->Packages && mPlayerData->Packages->BackPack)
        for (const auto& item : mPlayerData->Packages->BackPack->FindEquipItems())
            if (IsEquipOf(*item, EItemEquipSub::BODY) || IsEquipOf(*item, EItemEquipSub::PET))
                if (auto equip = item->ToEquipItem()) AddRow(mSkillAttrib, equip->EquipAttrib());
    for (const auto& [id, skill] : SkillPackage().Items)
        if (skill.SkillBase)
            AttribHelper::AttribMerger(mSkillAttrib, AttribHelper::CalcObscuredPlayerAttrib(skill.SkillBase));
    Unit::UpdateSkillAttributes();
}

// Current hit points are returned as stored, past both the blocks and the buffs. For the rest the
// buffs come last, so they act on the combined value and not on the main block alone.
int Player::GetAttrib(EPA idx) {
    if (idx == EPA::HP_CURRENT) return mCurHP;
    const int value = Combine(mMainAttrib, mSkillAttrib, idx);
    const game::BuffManager* buffs = BuffManager();
    return buffs ? buffs->Apply(idx, value) : value;
}

// Stores the value as given: unlike AddHP it neither limits it to the maximum nor calls OnDead.
void Player::SetCurHP(int value) {
    mCurHP = value;
    Unit::SetCurHP(value);
}

// Takes damage as a negative value. With 80 of 100 points, +50 gives 130 and is cut to 100, while
// -90 gives -10, is stored as 0 and calls OnDead. The sum is made in 64 bits so that a huge value
// cannot wrap round.
void Player::AddHP(int value) {
    const int max = GetAttrib(EPA::HP_MAX);
    long long v = static_cast<long long>(mCurHP) + value;
    if (v >= max) v = max;
    if (v <= 0) {
        mCurHP = 0;
        OnDead();
    } else {
        mCurHP = static_cast<int>(v);
    }
    // The base gets the value asked for, not the part left after the limits.
    Unit::AddHP(value);
}

// SetUpFromRoom also comes through here, so the level-up effect is spawned when a level is read
// from the room as well.
void Player::SetLevel(int level) {
    Unit::SetLevel(level);
    if (OverheadBox* box = UnitNameBox()) box->SetLevel(level);
    if (engine::Transform* transform = Transform())
        if (engine::Transform* fx = PoolPrefabHelper::SpawnPrefab("Fx_UpLevel", engine::Vector3::Zero(),
                                                                  engine::Quaternion::Identity(), *transform))
            PoolPrefabHelper::DespawnPrefab(*fx, kEffectSeconds);
}

}  // namespace game
