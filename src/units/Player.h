#pragma once
// The hero of one human player as every client of a room sees it: the other players' heroes are
// plain Players, this client's own is a LocalPlayer. It adds to the unit the owner's account record
// and the attribute totals made from it, the hit points, the set-up from the room's per-player
// properties, the pet, the weapon models, the equipment models, the look in grass, and the death
// and revive animations. The operations are split by concern over Player*.cpp.
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "src/combat/ObscuredPlayerAttrib.h"
#include "src/records/RoomRecords.h"
#include "src/units/Unit.h"

namespace engine {
class Transform;
}

namespace game {

class EquipSlot;
struct PlayerData;

class Player : public Unit {
public:
    explicit Player(game::UnitInfo& unitInfo);
    ~Player() override;

    // The owner's account record; setting it re-dresses the hero and heals it to full.
    const std::shared_ptr<game::PlayerData>& PlayerData() const { return mPlayerData; }
    void PlayerData(std::shared_ptr<game::PlayerData> value);

    void OnCreated() override;
    engine::Task<> SetUpAsync() override;
    void RepeatingUpdate() override;
    void RepeatingSecond() override;
    void IKStep() override;
    void UpdateAttributes() override;
    void UpdateSkillAttributes() override;
    int GetAttrib(EPA idx) override;
    void Hurt(Unit* attacker, int damage, ECombatResult result) override;
    void SetCurHP(int value) override;
    void AddHP(int value) override;
    void SetLevel(int level) override;
    void OnDead() override;
    void OnRevive() override;
    // Queues an equip pass; passes run one at a time in the order of the calls.
    void Equip(const std::vector<const ItemBase*>& replaceItems) override;
    bool SetWeapon(const ItemBase* itemBase) override;

    // The main block (level row, hero item, held weapon) and the bonus block (body and pet items,
    // skills: per mille for the multiplied attributes, plain for the added ones).
    const ObscuredPlayerAttrib& MainAttrib() const { return mMainAttrib; }
    const ObscuredPlayerAttrib& SkillAttrib() const { return mSkillAttrib; }
    // main + main x bonus / 1000, truncated toward zero, and main + bonus: the two ways the blocks
    // combine into an attribute value before the buffs.
    static int Multiplied(int main, int bonus);
    static int Added(int main, int bonus) { return main + bonus; }
    // The attribute value of the two blocks before the buffs; 0 for indices they do not hold.
    static int Combine(const ObscuredPlayerAttrib& main, const ObscuredPlayerAttrib& bonus, EPA idx);

    // Whether no equip pass runs or waits.
    bool EquipIdle() const { return !mEquipping && mEquipQueue.empty(); }

    // The room properties of the member who owns the hero's view: the nickname followed by these.
    // (RoomKeys::PlayerData and Unit::SkillPackageKey name the others.)
    static constexpr const char* kLevelKey = "Level";        // int: the hero's level
    static constexpr const char* kWeaponIDKey = "WeaponID";  // int: the ItemBase id of the weapon in hand

protected:
    // The owner's score record in the room; none without one or when it does not decode.
    std::optional<RankData> PublishedRank() const;
    // The nickname of the room member who owns the hero's view; empty without one.
    std::string OwnerNickname() const;

    std::shared_ptr<game::PlayerData> mPlayerData;
    ObscuredPlayerAttrib mMainAttrib;
    ObscuredPlayerAttrib mSkillAttrib;
    int mCurHP = 0;
    engine::Ref<engine::Transform> mShadow;
    // The equip pass that runs or ran last.
    std::optional<engine::Task<>> mEquipTask;

private:
    // The look: 1 normal, 2 translucent, 3 hidden.
    void CheckGrass();
    // The bounty or crystal badge from the owner's score record, in those modes.
    void CheckBadges();
    void SetTransparency(int state);
    void SetMainWeapon(WeaponBase* weapon);
    void SetSubWeapon(WeaponBase* weapon);
    // A weapon model of the row from the pool in its hand slot, owned by this hero; none (the model
    // back in the pool) when the row's model has no weapon component.
    WeaponBase* TakeWeapon(const ItemBase& row);
    engine::Transform* WeaponSlot(std::size_t index) const;
    // The weapon, ownership, account record, level, skills and weapon in hand the room holds.
    void SetUpFromRoom();
    engine::Task<> SetUpPet();

    // The equip passes of Equip, one at a time.
    engine::FireAndForget RunEquipPasses();
    engine::Task<> EquipWithReplace(std::vector<const ItemBase*> replaceItems);
    engine::Task<bool> EquipSingle(const ItemBase& itemBase, std::vector<engine::Ref<EquipSlot>> equipSlots);

    std::deque<std::vector<const ItemBase*>> mEquipQueue;
    bool mEquipping = false;
};

}  // namespace game
