#pragma once
// The small animal that follows a hero. Each client makes the pets of the heroes it sees and moves
// them by the same rules; nothing of a pet travels over the network. It never fights: it keeps
// close to its hero, fades or hides in grass with it, and goes when its hero's object is gone.
#include "engine/math/Quaternion.h"
#include "src/units/Unit.h"

namespace game {

class Pet : public Unit {
public:
    explicit Pet(game::UnitInfo& unitInfo);

    // Attaches the pet to its hero and puts it beside it; the hero's set-up calls it once.
    void Bind(std::shared_ptr<Unit> parent);

    void OnCreated() override;
    void RepeatingUpdate() override;
    void PhysicsStep(float deltaTime) override;
    void FrameStep(float deltaTime) override;
    void DestroyOnNetwork() override;

    // How far the pet keeps from its hero (world units): beyond the first it jumps back beside the
    // hero, beyond the second it runs, beyond the third it walks.
    static constexpr float kTeleportDistance = 10;
    static constexpr float kRunDistance = 3;
    static constexpr float kWalkDistance = 2;

    // The look of a hero's pet: 1 normal, 2 translucent, 3 hidden.
    static int GrassState(const Unit& hero, EUnitCamp petCamp);

private:
    bool HeroPresent() const;
    void Reset();
    void RotateTowardsMovementDir(float deltaTime);
    void CheckGrass();
    void SetTransparency(int state);

    bool mInit = false;
    engine::Quaternion mRot{0, 0, 0, 0};
};

}  // namespace game
