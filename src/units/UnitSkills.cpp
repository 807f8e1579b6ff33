// The skill package of a unit: raising and lowering skills, publishing the package to the room,
// and rebuilding it from another client's package level by level.
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/NetworkService.h"
#include "engine/net/NetworkView.h"
#include "engine/net/RealtimeClient.h"
#include "src/data/ItemTables.h"
#include "src/data/UnitTables.h"
#include "src/units/SkillHooks.h"
#include "src/units/Unit.h"
#include "src/units/UnitInfo.h"
#include "src/units/WeaponBase.h"

namespace game {
namespace {

constexpr int kSubSkillType = 2;
constexpr int kConfuseEmoType = 2;

// Gives null when there is no current world or no network service in it, so callers must test the
// result.
engine::net::RealtimeClient* CurrentClient() {
    engine::World* world = engine::World::TryCurrent();
    auto* service = world ? world->Find<engine::NetworkService>() : nullptr;
    return service ? &service->Client() : nullptr;
}

void FillClip(WeaponBase* weapon) {
    if (weapon) weapon->Clip(weapon->MaxClip());
}

}  // namespace

std::string Unit::SkillPackageKey(const std::string& nickname) {
    return nickname + "SkillPackage";
}

// Raises the skill by one level, or adds it at level 1, and returns false only when the next level
// has no table row. The weapon, emote and ammunition effects follow for this client's own hero
// alone; elsewhere the package changes and nothing more happens.
engine::Task<bool> Unit::ApplySkillItem(int id) {
    auto self = shared_from_this();
    auto& items = mSkillPackage.Items;
    auto held = items.find(id);
    if (held != items.end()) {
        const int next = held->second.Level + 1;
        // Tested before the entry is touched, so a skill at its top level stays as it was.
        if (!SkillBaseManager::Instance().GetItem(id, next)) co_return false;
        held->second = SkillItem(id, next);
    } else {
        held = items.emplace(id, SkillItem(id, 1)).first;
    }
    game::UnitInfo* info = UnitInfo();
    if (!info || info->UnitType != EUnitType::LOCAL_PLAYER || !IsMine()) co_return true;
    const game::SkillBase* row = held->second.SkillBase;
    if (!row) co_return true;
    if (row->Type == kSubSkillType) {
        mSubSkillBase = row;
        SkillHooks::BindSkillB()(*row);
    }
    if (row->WeaponID > 0) SetWeapon(ItemBaseManager::Instance().GetItem(row->WeaponID));
    switch (static_cast<ESkillType>(id)) {
        case ESkillType::MiHuoDan:
            UseEmo(kConfuseEmoType, -1);
            break;
        case ESkillType::ShanGuangDan: {
            engine::Task<> opening = SkillHooks::OpenFlashbang()();
            // The hook may hand back an empty task, which must not be awaited. While a valid one
            // is pending, other code can run and change the package.
            if (opening.Valid()) co_await opening;
            UseEmo(kConfuseEmoType, -1);
            break;
        }
        case ESkillType::ZhanDouBuJi:
            FillClip(MainWeapon());
            FillClip(SubWeapon());
            ReloadWeapon();
            break;
        default:
            break;
    }
    co_return true;
}

engine::Task<bool> Unit::ApplyRemoveSkillItem(int id) {
    auto& items = mSkillPackage.Items;
    auto held = items.find(id);
    if (held == items.end()) co_return false;
    // A skill at level 1 leaves the package, while one at level 3 goes down to 2.
    if (held->second.Level <= 1)
        items.erase(held);
    else
        held->second = SkillItem(id, held->second.Level - 1);
    co_return true;
}

engine::FireAndForget Unit::AddSkillItem(int id, bool sync) {
    auto self = shared_from_this();
    (void)co_await ApplySkillItem(id);
    // Publishing does not depend on the result of ApplySkillItem: the package is sent even when
    // the skill was already at its top level.
    if (sync && IsMine()) PublishSkillPackage();
    const int hpMax = GetAttrib(EPA::HP_MAX);
    if (hpMax == 0) {
        // The percentage kept across the refresh cannot be known: the hit points stay as they are.
        engine::Log::Error("Unit: HP_MAX为0，跳过血量比例 UnitID:{0}", UnitID());
        UpdateSkillAttributes();
        co_return;
    }
    // Must be taken before the attributes are refreshed. At 150 of 400 hit points the ratio is 37;
    // if the maximum then becomes 500, the target is 500 * 37 / 100 = 185, and AddHP receives the
    // difference from the current value.
    const int ratio = GetAttrib(EPA::HP_CURRENT) * 100 / hpMax;
    UpdateSkillAttributes();
    if (!IsMine()) co_return;
    // The product is 64 bits wide because a large maximum times the percentage can exceed an int.
    const int64_t kept = static_cast<int64_t>(GetAttrib(EPA::HP_MAX)) * ratio;
    // Below 100 the target would round down to 0 hit points, so the current value is left alone.
    if (kept >= 100) AddHP(static_cast<int>(kept / 100) - GetAttrib(EPA::HP_CURRENT));
}

engine::FireAndForget Unit::RemoveSkillItem(int id, bool sync) {
    auto self = shared_from_this();
    (void)co_await ApplyRemoveSkillItem(id);
    if (sync && IsMine()) PublishSkillPackage();
    UpdateSkillAttributes();
}

void Unit::PublishSkillPackage() {
    engine::NetworkView* view = NetworkView();
    if (!view) return;
    const std::string encoded = mSkillPackage.Serialize();
    engine::Variant::Bytes bytes(encoded.begin(), encoded.end());
    // The call reaches the other clients, while the room property set further down keeps the same
    // bytes with the room under the owner's key. Without a room or a known owner only the call is
    // made.
    view->RPC("RPCSkillPackage", engine::net::RpcTarget::Others, {engine::Variant(bytes)});
    engine::net::RealtimeClient* client = CurrentClient();
    const engine::net::Room* room = client ? client->CurrentRoom() : nullptr;
    const engine::net::Player* owner = room ? room->GetPlayer(view->ownerActorNr()) : nullptr;
    if (!owner) return;
    client->SetRoomProperties({{SkillPackageKey(owner->nickname),
                                engine::net::Value(engine::net::Bytes(bytes.begin(), bytes.end()))}});
}

void Unit::ReceiveSkillPackage(std::string_view bytes) {
    // Bytes that do not parse are dropped and the current package stays.
    if (auto package = game::SkillPackage::Parse(bytes)) SetSkillPackage(std::move(*package));
}

void Unit::SetSkillPackage(game::SkillPackage package) {
    mSkillPackageQueue.push_back(std::move(package));
    // While a run is active a new package only joins the queue. Two runs at once could interleave
    // at their awaits and step the same skills twice.
    if (!mUpdatingSkillPackage) RunSkillPackageUpdates();
}

engine::FireAndForget Unit::RunSkillPackageUpdates() {
    auto self = shared_from_this();
    mUpdatingSkillPackage = true;
    while (!mSkillPackageQueue.empty()) {
        // The entry leaves the queue before the wait, so a package that fails is not tried again.
        game::SkillPackage next = std::move(mSkillPackageQueue.front());
        mSkillPackageQueue.pop_front();
        // Without the catch an exception would skip the reset of mUpdatingSkillPackage, and later
        // packages would stay in the queue unapplied.
        try {
            co_await UpdateSkillPackage(std::move(next));
        } catch (const std::exception& error) {
            // The levels changed before the failure stay; the next update starts from them.
            engine::Log::Error("Unit: 技能更新失败 {0}", error.what());
        }
    }
    mUpdatingSkillPackage = false;
}

engine::Task<> Unit::UpdateSkillPackage(game::SkillPackage package) {
    auto self = shared_from_this();
    // The ids are collected first, because ApplyRemoveSkillItem can erase from the map this loop
    // walks.
    std::vector<int> gone;
    for (const auto& [id, item] : mSkillPackage.Items)
        if (!package.Items.contains(id)) gone.push_back(id);
    for (int id : gone) (void)co_await ApplyRemoveSkillItem(id);
    for (const auto& [id, item] : package.Items) {
        auto held = mSkillPackage.Items.find(id);
        // Counted once and then stepped: held at 1 and wanted at 3 gives 2, so ApplySkillItem runs
        // twice; held at 3 and wanted at 1 gives -2 and two removals. The loops end even when a
        // step is refused for lack of a table row.
        int difference = item.Level - (held == mSkillPackage.Items.end() ? 0 : held->second.Level);
        for (; difference > 0; --difference) (void)co_await ApplySkillItem(id);
        for (; difference < 0; ++difference) (void)co_await ApplyRemoveSkillItem(id);
    }
    // Refreshed once after all the steps, since the Apply functions leave the attributes alone.
    UpdateSkillAttributes();
}

}  // namespace game
