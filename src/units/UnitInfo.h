#pragma once
// The unit component on every unit's object template: its values say which unit it is, and it makes
// the Unit when the object is created and drives it from the engine's callbacks.
#include <memory>
#include <vector>

#include "engine/core/Async.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Variant.h"
#include "src/units/EMonster.h"
#include "src/units/EUnitCamp.h"
#include "src/units/EUnitType.h"

namespace engine {
class Transform;
template <class T>
class Reflect;
}  // namespace engine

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

    // The unit's remote calls, delivered by name on its network view. Each argument is checked for
    // type and range and a call is refused whole (logged) when one does not fit; the calls that
    // only the unit's owner sends are refused from anyone else. The last parameter is where the
    // service puts the sender, so that a call short of an argument never reads the sender as one.
    void RPCWeapon(const engine::Variant& id, const engine::Variant& sender);
    void RPCLevel(const engine::Variant& level, const engine::Variant& sender);
    void RPCSkillPackage(const engine::Variant& bytes, const engine::Variant& sender);
    void RPCHurt(const engine::Variant& id, const engine::Variant& result, const engine::Variant& damage,
                 const engine::Variant& sender);
    void RPCKiller(const engine::Variant& unitID, const engine::Variant& name, const engine::Variant& exp,
                   const engine::Variant& sender);
    void RPCAssists(const engine::Variant& exp, const engine::Variant& sender);
    void RPCDead(const engine::Variant& sender);
    void RPCRevive(const engine::Variant& sender);
    void RPCRandomItem(const engine::Variant& position, const engine::Variant& count,
                       const engine::Variant& sender);
    void RPCRandomCrystal(const engine::Variant& position, const engine::Variant& count,
                          const engine::Variant& sender);
    void RPCEmo(const engine::Variant& type, const engine::Variant& index, const engine::Variant& sender);

    // Adds the remote calls to the class's registration.
    static engine::Reflect<UnitInfo>& RemoteCalls(engine::Reflect<UnitInfo>& reflect);

private:
    // Whether the call being handled comes from the client that controls the unit's view (its
    // owner; the master for room objects). A call made here, not through the service, does.
    bool FromController(const char* method) const;
    // The most pickups the unit's death may drop: its attribute row's score of a kill / 100.
    int DropsAllowed() const;
    // Only the master client makes room objects.
    bool DropsHere(const char* method) const;
    std::shared_ptr<game::Unit> MakeUnit();
    // The set-up runs on its own; a failure is logged and ends only the set-up.
    engine::FireAndForget SetUp(std::shared_ptr<game::Unit> unit);
};

}  // namespace game
