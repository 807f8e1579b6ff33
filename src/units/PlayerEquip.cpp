// The equipment models of the hero: the worn items, the items a preview shows in their place, and
// the hero's default look where nothing of a kind is worn. One pass at a time, in request order: a
// pass awaits each model in turn, and two passes running together could leave an earlier request's
// model on last.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "src/core/KestrumTools.h"
#include "src/data/ItemTables.h"
#include "src/data/UnitTables.h"
#include "src/records/PlayerData.h"
#include "src/records/rows/ItemBase.h"
#include "src/records/rows/ItemEnums.h"
#include "src/units/EquipInfo.h"
#include "src/units/EquipSlot.h"
#include "src/units/Player.h"
#include "src/units/UnitInfo.h"

namespace game {
namespace {

bool IsEquipment(const ItemBase& row) {
    return row.MainType == static_cast<int>(EItemMain::EQUIP);
}

bool Holds(const std::vector<int>& kinds, int kind) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

}  // namespace

void Player::Equip(const std::vector<const ItemBase*>& replaceItems) {
    mEquipQueue.push_back(replaceItems);
    if (!mEquipping) RunEquipPasses();
    Unit::Equip(replaceItems);
}

engine::FireAndForget Player::RunEquipPasses() {
    auto self = shared_from_this();
    mEquipping = true;
    while (!mEquipQueue.empty()) {
        std::vector<const ItemBase*> next = std::move(mEquipQueue.front());
        mEquipQueue.pop_front();
        mEquipTask.emplace(EquipWithReplace(std::move(next)));
        try {
            co_await *mEquipTask;
        } catch (const std::exception& error) {
            // A hero whose object went while a model loaded has nothing left to dress.
            if (!SceneObject()) break;
            // The models placed before the failure stay; the next pass starts by removing them.
            engine::Log::Error("Player: 换装失败 {0}", error.what());
        }
    }
    mEquipping = false;
}

engine::Task<> Player::EquipWithReplace(std::vector<const ItemBase*> replaceItems) {
    engine::GameObject* hero = SceneObject();
    if (!hero) co_return;
    for (EquipInfo* placed : hero->GetComponentsInChildren<EquipInfo>(true)) KestrumTools::Destroy(*placed);
    std::vector<int> taken;
    std::vector<engine::Ref<EquipSlot>> slots;
    for (EquipSlot* slot : hero->GetComponentsInChildren<EquipSlot>(true)) slots.emplace_back(slot);
    const auto replaced = [&](int kind) {
        for (const ItemBase* row : replaceItems)
            if (row && row->SubType == kind) return true;
        return false;
    };

    if (mPlayerData && mPlayerData->Packages && mPlayerData->Packages->BackPack)
        for (const auto& item : mPlayerData->Packages->BackPack->FindEquipItems()) {
            if (!item->ItemBase || replaced(item->ItemBase->SubType)) continue;
            taken.push_back(item->ItemBase->SubType);
            (void)co_await EquipSingle(*item->ItemBase, slots);
        }
    for (const ItemBase* row : replaceItems) {
        if (!row || !IsEquipment(*row)) continue;
        taken.push_back(row->SubType);
        (void)co_await EquipSingle(*row, slots);
    }
    // A default row's kind is not taken: a second default of the same kind is placed too.
    for (const DefaultPlayerEquip& look : DefaultPlayerEquipManager::Instance().GetAllItem()) {
        if (look.UnitID != UnitID()) continue;
        const ItemBase* row = ItemBaseManager::Instance().GetItem(look.Show);
        if (!row || row->Model.empty() || !IsEquipment(*row) || Holds(taken, row->SubType)) continue;
        (void)co_await EquipSingle(*row, slots);
    }
}

engine::Task<bool> Player::EquipSingle(const ItemBase& itemBase,
                                       std::vector<engine::Ref<EquipSlot>> equipSlots) {
    if (itemBase.Model.empty()) co_return false;
    bool matched = false;
    for (const engine::Ref<EquipSlot>& ref : equipSlots) {
        EquipSlot* slot = ref.Get();
        if (!slot || slot->SubType != itemBase.SubType) continue;
        matched = true;
        if (engine::Transform* old = slot->EquipObject.Get()) KestrumTools::Destroy(*old);
        engine::Transform* made = co_await KestrumTools::AddChild(itemBase.Model, *slot);
        if (EquipSlot* live = ref.Get()) live->EquipObject = made;
    }
    if (matched) co_return true;
    engine::GameObject* hero = SceneObject();
    if (!hero) co_return true;
    engine::Transform* made = co_await KestrumTools::AddChild(itemBase.Model, *hero);
    mSkinnedMeshRenderer = made ? made->GetComponent<engine::SkinnedMeshRenderer>() : nullptr;
    co_return true;
}

}  // namespace game
