/*
 * Puts one model at a time on a lobby stage and fills in its unit, player and name label as the
 * templates load. Each public bind goes through BeginBind, which empties the stage and hands out a
 * token, and then through MakeModel, which awaits the template and keeps the model only while that
 * token is current. Because the stage can die or be rebound at any co_await, the coroutines hold a
 * Ref to it and test that before touching members. The label hangs under the HUD rather than under
 * the model, so UnBind has to destroy both.
 */
#include "src/ui/lobby/ModelViewControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "src/core/KestrumTools.h"
#include "src/data/UnitTables.h"
#include "src/records/PlayerData.h"
#include "src/records/UserAttrib.h"
#include "src/ui/framework/PlayerText.h"
#include "src/ui/framework/WindowRoot.h"
#include "src/ui/lobby/UnitNameShow.h"
#include "src/units/Unit.h"
#include "src/units/UnitInfo.h"

namespace game {
namespace {

const auto kReg = engine::Reflect<ModelViewControl>("ModelViewControl").Base<engine::Behaviour>();

// Applied by BindPet alone, relative to the stage: one unit up and half as large again.
constexpr engine::Vector3 kPetPosition{0, 1, 0};
constexpr float kPetScale = 1.5f;
constexpr float kStageYaw = 180;

}  // namespace

// Yields null both when no object has that name and when the object carries no ModelViewControl.
ModelViewControl* ModelViewControl::Find(const std::string& stageName) {
    engine::GameObject* stage = engine::GameObject::Find(stageName);
    return stage ? stage->GetComponent<ModelViewControl>() : nullptr;
}

void ModelViewControl::Awake() {
    mTransform = engine::Ref<engine::Transform>(&transform());
}

// Raising the token is what cancels a bind still loading: it has no mPrefab to destroy yet, so it
// finds out by itself once its template arrives. With token 4 in flight, a new bind gets 5 and the
// model of 4 is thrown away.
std::uint64_t ModelViewControl::BeginBind() {
    if (mPrefab) UnBind();
    return ++mBindToken;
}

engine::Task<engine::GameObject*> ModelViewControl::MakeModel(std::string templateName, std::uint64_t token) {
    engine::Ref<ModelViewControl> self(this);
    engine::Transform* made = co_await KestrumTools::AddChild(std::move(templateName), transform());
    if (!made) co_return nullptr;
    // self is tested first because Current reads a member of the stage. The model's own world
    // destroys it, as the stage may already be gone.
    if (!self || !Current(token)) {
        made->GetWorld().Destroy(&made->gameObject());
        co_return nullptr;
    }
    mPrefab = engine::Ref<engine::GameObject>(&made->gameObject());
    co_return &made->gameObject();
}

// Not a coroutine itself, so the stage is emptied and the token taken during the call, in the
// order the callers make their calls.
engine::Task<std::shared_ptr<Unit>> ModelViewControl::BindUnit(int role) {
    return BindUnitAs(role, BeginBind());
}

engine::Task<std::shared_ptr<Unit>> ModelViewControl::BindUnitAs(int role, std::uint64_t token) {
    const UnitBase* row = UnitBaseManager::Instance().GetItem(role);
    if (!row) {
        engine::Log::Error("BindUnit: 找不到表格数据UnitBase[{0}]", role);
        co_return nullptr;
    }
    engine::GameObject* model = co_await MakeModel(row->ShowPrefab, token);
    // Null covers a failed load as well as a lost token; past this point MakeModel has recorded
    // the model in mPrefab.
    if (!model) co_return nullptr;
    auto* info = model->GetComponent<UnitInfo>();
    // The model stays on the stage in this case, until the next bind or UnBind removes it.
    if (!info) {
        engine::Log::Error("BindUnit: 找不到<UnitInfo>");
        co_return nullptr;
    }
    mUnit = info->Unit;
    co_return mUnit;
}

engine::Task<std::shared_ptr<Unit>> ModelViewControl::DressAs(int role,
                                                              std::shared_ptr<game::PlayerData> playerData,
                                                              std::uint64_t token) {
    engine::Ref<ModelViewControl> self(this);
    std::shared_ptr<Unit> unit = co_await BindUnitAs(role, token);
    if (!unit || !self || !Current(token)) co_return nullptr;
    // The player is stored only after the bind has won, so an overtaken bind can't replace the
    // player data of the later one.
    mPlayerData = std::move(playerData);
    ResetTransform();
    co_return unit;
}

engine::Task<std::shared_ptr<Unit>> ModelViewControl::BindPlayerData(
    int role, std::shared_ptr<game::PlayerData> playerData) {
    return DressAs(role, std::move(playerData), BeginBind());
}

engine::Task<std::shared_ptr<Unit>> ModelViewControl::BindPlayerData(
    std::shared_ptr<game::PlayerData> playerData) {
    engine::Ref<ModelViewControl> self(this);
    const std::uint64_t token = BeginBind();
    // Without a profile the role falls back to 0, and the table lookup in BindUnitAs decides
    // whether that yields a unit.
    const int role = playerData && playerData->Attrib ? playerData->Attrib->Role : 0;
    std::shared_ptr<Unit> unit = co_await DressAs(role, playerData, token);
    if (!unit || !self || !Current(token)) co_return nullptr;
    engine::GameObject* model = mPrefab.Get();
    engine::Transform* anchor = model ? model->transform().Find(kNameAnchor) : nullptr;
    engine::Transform* hud = WindowRoot::HUD();
    // The label is optional: with no anchor on the model or no HUD, the caller still gets the
    // unit.
    if (!anchor || !hud) co_return unit;
    // Loading the label is a second wait in which the model may be destroyed, so the anchor is
    // held by a Ref and tested again afterwards.
    engine::Ref<engine::Transform> anchorRef(anchor);
    engine::Transform* made = co_await KestrumTools::AddChild(kNameShowTemplate, *hud);
    if (!made) co_return unit;
    if (!self || !Current(token) || !anchorRef) {
        made->GetWorld().Destroy(&made->gameObject());
        // A lost anchor costs only the label, while a lost stage or token makes the whole bind
        // yield none.
        co_return self&& Current(token) ? unit : nullptr;
    }
    auto* label = made->gameObject().GetComponent<UnitNameShow>();
    if (!label) {
        made->GetWorld().Destroy(&made->gameObject());
        co_return unit;
    }
    // Recorded before it is filled in, so that UnBind and UpdateName can reach the label.
    mUnitNameShow = engine::Ref<UnitNameShow>(label);
    label->Target = engine::Ref<engine::Transform>(anchorRef.Get());
    label->Owner = unit;
    // The stage also shows other players (the private room's side stages).
    label->SetName(PlayerText::Escape(mPlayerData && mPlayerData->Attrib ? mPlayerData->Attrib->Name : ""));
    co_return unit;
}

engine::Task<std::shared_ptr<Unit>> ModelViewControl::BindPet(int role) {
    engine::Ref<ModelViewControl> self(this);
    const std::uint64_t token = BeginBind();
    // Turns the item id back into a unit id: pet item 1012 looks up row 12. The error below logs
    // the item id, not the row id.
    const UnitBase* row = UnitBaseManager::Instance().GetItem(role - kPetItemOffset);
    if (!row) {
        engine::Log::Error("BindUnit: 找不到表格数据UnitBase[{0}]", role);
        co_return nullptr;
    }
    engine::GameObject* model = co_await MakeModel(row->ShowPrefab, token);
    if (!model || !self) co_return nullptr;
    model->transform().localPosition(kPetPosition);
    model->transform().localScale({kPetScale, kPetScale, kPetScale});
    ResetTransform();
    auto* info = model->GetComponent<UnitInfo>();
    // A pet without UnitInfo still shows on the stage; only the returned unit is null.
    mUnit = info ? info->Unit : nullptr;
    co_return mUnit;
}

engine::Task<engine::Animator*> ModelViewControl::BindLootBox() {
    engine::Ref<ModelViewControl> self(this);
    const std::uint64_t token = BeginBind();
    engine::GameObject* model = co_await MakeModel(kLootBoxTemplate, token);
    if (!model || !self) co_return nullptr;
    auto* animator = model->GetComponentInChildren<engine::Animator>(true);
    if (!animator) {
        engine::Log::Error("BindLootBox: 找不到<Animator>");
        co_return nullptr;
    }
    ResetTransform();
    co_return animator;
}

void ModelViewControl::UnBind() {
    mPlayerData.reset();
    mUnit.reset();
    if (engine::GameObject* model = mPrefab.Get()) GetWorld().Destroy(model);
    mPrefab = nullptr;
    // Destroying the model doesn't take the label with it, since the label is a child of the HUD.
    if (UnitNameShow* label = mUnitNameShow.Get()) GetWorld().Destroy(&label->gameObject());
    mUnitNameShow = nullptr;
}

void ModelViewControl::UpdateName(const std::string& name) {
    if (UnitNameShow* label = mUnitNameShow.Get()) label->SetName(PlayerText::Escape(name));
}

void ModelViewControl::UpdateEquip() {
    if (mUnit) mUnit->Equip({});
}

// Sets an absolute rotation, so any turn the stage had before is dropped.
void ModelViewControl::ResetTransform() {
    if (engine::Transform* stage = mTransform.Get())
        stage->rotation(engine::Quaternion::Euler(0, kStageYaw, 0));
}

}  // namespace game
