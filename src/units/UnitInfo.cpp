/*
 * Ties the engine's component callbacks to a Unit object. Static registration exposes the fields
 * and the methods called by name; Awake then builds the Unit subclass that UnitType selects, and
 * the later callbacks forward to it. The forwards test Unit first, since a type without a case
 * leaves it empty.
 */
#include "src/units/UnitInfo.h"

#include "engine/core/Async.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/net/NetworkView.h"
#include "src/units/EquipWeaponSlot.h"
#include "src/units/LocalPlayer.h"
#include "src/units/Monster.h"
#include "src/units/Pet.h"
#include "src/units/Player.h"
#include "src/units/Unit.h"

namespace game {
namespace {

const auto kReg = engine::Reflect<UnitInfo>("UnitInfo")
                      .Base<engine::Behaviour>()
                      .Field("UnitID", &UnitInfo::UnitID)
                      .Field("Level", &UnitInfo::Level)
                      .Field("ActionID", &UnitInfo::ActionID)
                      .Field("ActionGroup", &UnitInfo::ActionGroup)
                      .Field("UnitCamp", &UnitInfo::UnitCamp)
                      .Field("UnitType", &UnitInfo::UnitType)
                      .Field("MonsterType", &UnitInfo::MonsterType)
                      .Field("AddUnitManager", &UnitInfo::AddUnitManager)
                      .Field("AddUnitNameBox", &UnitInfo::AddUnitNameBox)
                      .Field("AIEnable", &UnitInfo::AIEnable)
                      .Field("ShootTarget", &UnitInfo::ShootTarget)
                      .Field("AcrTarget", &UnitInfo::AcrTarget)
                      .Field("EquipWeaponSlots", &UnitInfo::EquipWeaponSlots)
                      .Method("RepeatingUpdate", &UnitInfo::RepeatingUpdate)
                      .Method("RepeatingSecond", &UnitInfo::RepeatingSecond);
// A copy of a registration adds to the same class.
const bool kRemoteCalls = [] {
    // RemoteCalls needs a mutable reference and kReg is const, hence the copy. This constant must
    // stay below kReg, because statics of one file initialise in the order of their definition.
    auto reflect = kReg;
    UnitInfo::RemoteCalls(reflect);
    return true;
}();

}  // namespace

UnitInfo::~UnitInfo() {
    // Other holders of the shared pointer, such as UnitManager's lists, can keep the Unit alive
    // past its component, so it is told to drop its references here.
    if (Unit) Unit->DropReferences();
}

engine::FireAndForget UnitInfo::SetUp(std::shared_ptr<game::Unit> unit) {
    // The unit comes in by value, so the coroutine keeps its own share and the Unit outlives the
    // wait even if the component is destroyed meanwhile.
    co_await unit->SetUpAsync();
}

std::shared_ptr<Unit> UnitInfo::MakeUnit() {
    switch (UnitType) {
        case EUnitType::LOCAL_PLAYER: {
            // Ownership is known before Awake, so a hero's template becomes the remote hero on
            // every client but its owner's.
            auto* view = GetComponent<engine::NetworkView>();
            if (view && !view->isMine()) {
                // The type itself is rewritten, not just the class chosen, because
                // UnitManager::Add and ApplySkillItem later read UnitType to tell this client's
                // own hero.
                UnitType = EUnitType::OTHER_PLAYER;
                return std::make_shared<game::Player>(*this);
            }
            return std::make_shared<game::LocalPlayer>(*this);
        }
        case EUnitType::OTHER_PLAYER:
            return std::make_shared<game::Player>(*this);
        case EUnitType::MONSTER:
            return std::make_shared<game::Monster>(*this);
        case EUnitType::PET:
            return std::make_shared<game::Pet>(*this);
    }
    // Reached only when UnitType holds a value that matches no case.
    return nullptr;
}

void UnitInfo::Awake() {
    // Unit is assigned before OnCreated runs, so the component already leads to its unit during
    // that call.
    if (auto made = MakeUnit()) Unit = std::move(made);
    if (Unit) Unit->OnCreated();
}

void UnitInfo::Start() {
    if (Unit) SetUp(Unit);
    // The strings must match the names registered in kReg. Set-up is not awaited, so these calls
    // may begin before it has finished.
    InvokeRepeating("RepeatingUpdate", 1.0f, 0.2f);
    InvokeRepeating("RepeatingSecond", 1.0f, 1.0f);
}

void UnitInfo::OnEnable() {
    if (Unit) Unit->OnSpawned();
}

void UnitInfo::OnDisable() {
    if (Unit) Unit->OnDespawned();
}

void UnitInfo::Update() {
    if (Unit) Unit->FrameStep(engine::Time::deltaTime());
}

void UnitInfo::FixedUpdate() {
    if (Unit) Unit->PhysicsStep(engine::Time::fixedDeltaTime());
}

void UnitInfo::OnAnimatorIK(int) {
    if (Unit) Unit->IKStep();
}

void UnitInfo::RepeatingUpdate() {
    if (Unit) Unit->RepeatingUpdate();
}

void UnitInfo::RepeatingSecond() {
    if (Unit) Unit->RepeatingSecond();
}

}  // namespace game
