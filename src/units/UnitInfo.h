#pragma once
// The unit component on every unit's object template: its values say which unit it is, and it makes
// the Unit when the object is created and drives it from the engine's callbacks.
#include <memory>
#include <vector>

#include "engine/core/Async.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "src/units/EMonster.h"
#include "src/units/EUnitCamp.h"
#include "src/units/EUnitType.h"

namespace engine {
class Transform;
}

namespace game {

class EquipWeaponSlot;
class Unit;

class UnitInfo : public engine::Behaviour {
public:
    ~UnitInfo() override;

    std::shared_ptr<game::Unit> Unit;  // made when the component is created
    int UnitID = 2000;                 // the UnitBase row; the action data id when ActionID is 0
    int Level = 1;                     // attribute rows by id and level
    int ActionID = 0;                  // action data id when above 0
    int ActionGroup = 0;               // the action group to start with
    EUnitCamp UnitCamp = EUnitCamp::FRIEND;
    EUnitType UnitType = EUnitType::OTHER_PLAYER;
    EMonster MonsterType = EMonster::NORMAL;
    bool AddUnitManager = true;  // registers in UnitManager and is announced to the level
    bool AddUnitNameBox = false;
    bool AIEnable = false;
    engine::Ref<engine::Transform> ShootTarget;  // origin of attack volumes that start at the shooter
    engine::Ref<engine::Transform> AcrTarget;    // anchor of the aim indicators
    // A hero's weapon mounts: 0 in hand, 1 in hand for thrown weapons, 2 the holster.
    std::vector<engine::Ref<EquipWeaponSlot>> EquipWeaponSlots;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;
    void OnAnimatorIK(int layerIndex) override;

    // Called by name every 0.2 s and every second.
    void RepeatingUpdate();
    void RepeatingSecond();

private:
    std::shared_ptr<game::Unit> MakeUnit();
    // The set-up runs on its own; a failure is logged and ends only the set-up.
    engine::FireAndForget SetUp(std::shared_ptr<game::Unit> unit);
};

}  // namespace game
