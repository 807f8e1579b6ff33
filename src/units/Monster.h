#pragma once
// An AI enemy. The room's master client owns every monster (they are room objects): it runs the
// behaviour tree, the physics and the root motion, applies the damage and decides the death and
// the rewards; the other clients replay the animation, the hit points and the buffs from the
// state stream and the death from its remote call.
#include "src/records/rows/MonsterAttrib.h"
#include "src/units/Unit.h"

namespace game {

class Monster : public Unit {
public:
    explicit Monster(game::UnitInfo& unitInfo);

    void OnCreated() override;
    engine::Task<> SetUpAsync() override;
    void RepeatingUpdate() override;
    void PhysicsStep(float deltaTime) override;
    void FrameStep(float deltaTime) override;
    void UpdateAttributes() override;
    int GetAttrib(EPA idx) override;
    void Hurt(Unit* attacker, int damage, ECombatResult result) override;
    void SetCurHP(int value) override;
    void AddHP(int delta) override;
    void OnDead() override;

    const MonsterAttrib& Attributes() const { return mMonsterAttrib; }

    // The row's hit points and damage made stronger for a room of `players`: each grows by half
    // of players times itself (the product in integers, halved and floored), once per fresh copy.
    static void ScaleForRoom(MonsterAttrib& attrib, int players);
    // The pickups a kill of that fraction drops.
    static int DropsFor(int killFraction);

private:
    MonsterAttrib mMonsterAttrib;
    int mCurHP = 0;
    bool mOwned = false;  // whether this client owned the monster at its last frame
};

}  // namespace game
