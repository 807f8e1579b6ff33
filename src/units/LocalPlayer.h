#pragma once
// The hero this client owns in a battle. Every frame it turns the shared joystick state into the
// hero's animation parameters and aim indicators; it keeps the hero's match statistics and decides
// its death and revive; it fires, reloads, rolls, switches weapons and uses skills; five times a
// second it decides whether the hero hides in grass and pulls pickups in. The other clients see the
// same hero as a Player, driven by the unit state stream and the unit remote calls.
// By concern: LocalPlayer.cpp (input, movement, attack), LocalPlayerScore.cpp (score, experience,
// death, revive), LocalPlayerActions.cpp (skills, weapons, reload, rolling), LocalPlayerGrass.cpp
// (grass, visibility, the pickup magnet).
#include <map>
#include <memory>
#include <string>

#include "engine/math/Vector3.h"
#include "engine/net/Value.h"
#include "src/records/RoomRecords.h"
#include "src/units/Player.h"

namespace game {

class LocalPlayer : public Player {
public:
    using Player::Player;

    void OnCreated() override;
    engine::Task<> SetUpAsync() override;
    void RepeatingUpdate() override;
    void RepeatingSecond() override;
    void PhysicsStep(float deltaTime) override;
    void FrameStep(float deltaTime) override;
    void UpdateAttributes() override;
    void UpdateSkillAttributes() override;
    // The attacker is the unit of that view id.
    void CheckAttacker(int viewId) override;
    void AddExp(int value) override;
    void AddFraction(int value) override;
    void AddKillerUnit(int unitID, const std::string& name, int exp) override;
    void AddAssists(int exp) override;
    void AddCrystal() override;
    void AddDamageStatistics(int value) override;
    void AddItem(ERandomItemType type) override;
    void AddStrength(int value) override;
    void UseRolling() override;
    void UseSkill(int id) override;
    void UseEmo(int type, int index) override;
    void SetLevel(int level) override;
    void ReceiveFire() override;
    void Reload(int type) override;
    void ReloadWeapon() override;
    void OnRespawn() override;
    void OnDead() override;
    void OnRevive() override;
    bool SetWeapon(const ItemBase* itemBase) override;

    // What the result windows read of the battle.
    const game::RankData& RankData() const { return mRankData; }
    int DamageStatistics() const { return mDamageStatistics; }
    const std::map<int, int>& Drops() const { return mDrops; }
    int UseSkillCount() const { return mUseSkillCount; }
    // Skill id to level, from a copy of the skill package.
    std::map<int, int> UpSkillCount() const;

    // Read by the tests and the HUD.
    int CurExp() const { return mCurExp; }
    int Fraction() const { return mFraction; }
    int KillerCount() const { return mKillerCount; }
    int AssistsCount() const { return mAssistsCount; }
    int DeadCount() const { return mDeadCount; }
    int Strength() const { return mStrength; }
    int ContinuousKillerCount() const { return mContinuousKillerCount; }
    int ContinuousBountyr() const { return mContinuouBountyr; }
    int BountyCount() const { return mBountyCount; }
    int CrystalCount() const { return mCrystalCount; }
    bool WantsReload() const { return mReload; }
    const std::shared_ptr<Unit>& TargetUnit() const { return mTargetUnit; }

private:
    void RotateTowardsMovementDir(float deltaTime);
    // The nearest enemy within radius that the hero may aim at, or none.
    std::shared_ptr<Unit> FindNearestTarget(float radius) const;
    // FrameStep's steps 7 (false: the frame ends there), 8 and 9.
    bool AimSkill();
    void AimWeapon();
    void ShowReloadBar();
    void SetStrafe();
    void CheckRandomBuff();
    void CheckGrass();
    void CheckAppeared();
    // The hero's player name, from its owner's data.
    std::string PlayerName() const;
    // Sets a room property when the client is in a room.
    static void SetRoomProperty(const std::string& key, engine::net::Value value);
    void PublishRank();
    void PetStep();
    void BindPlayerExp();

    engine::Vector3 mInputVector;
    bool mMove = false;
    bool mAttack = false;
    bool mReload = false;
    int mCurExp = 0;
    int mFraction = 0;
    int mKillerCount = 0;
    int mAssistsCount = 0;
    int mDeadCount = 0;
    int mStrength = 0;
    int mContinuousKillerCount = 0;
    game::RankData mRankData;
    int mKeepTime = 0;
    int mContinuouBountyr = 1;
    int mBountyCount = 0;
    int mCrystalCount = 0;
    std::shared_ptr<Unit> mTargetUnit;
    int mDamageStatistics = 0;
    std::map<int, int> mDrops;
    int mUseSkillCount = 0;
    std::string mTweenIDAppeared;
};

}  // namespace game
