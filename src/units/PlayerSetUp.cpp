// The hero's set-up before its first frame: what the room holds for its owner, then its pet.
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/NetworkService.h"
#include "engine/net/NetworkView.h"
#include "engine/net/RealtimeClient.h"
#include "engine/physics/Rigidbody.h"
#include "engine/proto/Codec.h"
#include "src/data/ItemTables.h"
#include "src/data/UnitTables.h"
#include "src/net/NetworkManager.h"
#include "src/net/PlayerDataManager.h"
#include "src/net/session/RoomKeys.h"
#include "src/records/PlayerData.h"
#include "src/records/rows/ItemBase.h"
#include "src/records/rows/ItemEnums.h"
#include "src/units/Pet.h"
#include "src/units/Player.h"
#include "src/units/UnitInfo.h"

namespace game {
namespace {

// A pet item's unit is the UnitBase row of its id minus this.
constexpr int kPetItemOffset = 1000;

const engine::net::Room* CurrentRoom() {
    auto* service = engine::World::Current().Find<engine::NetworkService>();
    return service ? service->Client().CurrentRoom() : nullptr;
}

std::string_view BytesOf(const engine::net::Bytes& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

std::string Player::OwnerNickname() const {
    engine::NetworkView* view = NetworkView();
    const engine::net::Room* room = CurrentRoom();
    const engine::net::Player* owner = view && room ? room->GetPlayer(view->ownerActorNr()) : nullptr;
    return owner ? owner->nickname : std::string();
}

engine::Task<> Player::SetUpAsync() {
    auto self = shared_from_this();
    co_await Unit::SetUpAsync();
    if (NetworkManager::IsInGame()) SetUpFromRoom();
    co_await SetUpPet();
    if (OverheadBox* box = UnitNameBox(); box && UnitInfo()) box->SetLevel(UnitInfo()->Level);
}

void Player::SetUpFromRoom() {
    const engine::net::Room* room = CurrentRoom();
    if (!room) return;
    // What the room holds now, before this set-up writes anything: the owner's own writes (the
    // default weapon below) reach the room only with the service's echo, so on a rejoin the room
    // still holds the weapon the hero had, and that is the one to put back in hand.
    const std::string nickname = OwnerNickname();
    const engine::net::PropertyTable properties = room->properties;
    const auto find = [&](const std::string& key) -> const engine::net::Value* {
        auto it = properties.find(nickname + key);
        return it == properties.end() ? nullptr : &it->second;
    };

    if (const game::UnitBase* row = UnitBase())
        SetWeapon(ItemBaseManager::Instance().GetItem(row->DefaultWeapon));
    const bool mine = IsMine();
    if (engine::Animator* animator = Animator()) animator->applyRootMotion(mine);
    if (engine::Rigidbody* body = Rigidbody()) body->isKinematic(!mine);
    if (nickname.empty()) return;

    if (const engine::net::Value* value = find(RoomKeys::PlayerData)) {
        const auto* bytes = value->Get<engine::net::Bytes>();
        auto data = std::make_shared<game::PlayerData>();
        if (!bytes)
            engine::Log::Warning("Player: [{0}]的PlayerData不是字节数组", nickname);
        else if (auto decoded = engine::proto::Decode(BytesOf(*bytes), *data); !decoded)
            engine::Log::Warning("Player: [{0}]的PlayerData无法解析: {1}", nickname, decoded.Error);
        else
            PlayerData(std::move(data));
    }
    // A hero made right after its owner joined a running room is set up before the service echoes
    // the owner's own data into the room; this client's own hero takes it from the cache it was
    // published from (a copy, as the room's would be), or it would report and rank as nobody.
    if (const auto& own = PlayerDataManager::Instance().Data(); mine && !mPlayerData && own)
        PlayerData(std::make_shared<game::PlayerData>(*own));
    if (const engine::net::Value* value = find(kLevelKey)) {
        const auto* level = value->Get<int32_t>();
        if (level && *level >= 1)
            SetLevel(*level);
        else
            engine::Log::Warning("Player: [{0}]的Level不是1以上的整数", nickname);
    }
    if (const engine::net::Value* value = find("SkillPackage")) {
        if (const auto* bytes = value->Get<engine::net::Bytes>())
            ReceiveSkillPackage(BytesOf(*bytes));
        else
            engine::Log::Warning("Player: [{0}]的SkillPackage不是字节数组", nickname);
    }
    if (const engine::net::Value* value = find(kWeaponIDKey)) {
        if (const auto* id = value->Get<int32_t>())
            SetWeapon(ItemBaseManager::Instance().GetItem(*id));
        else
            engine::Log::Warning("Player: [{0}]的WeaponID不是整数", nickname);
    }
}

engine::Task<> Player::SetUpPet() {
    auto self = shared_from_this();
    if (!mPlayerData || !mPlayerData->Packages || !mPlayerData->Packages->BackPack) co_return;
    auto item = mPlayerData->Packages->BackPack->FindEquipItemBySub(static_cast<int>(EItemEquipSub::PET));
    if (!item || !item->ItemBase) co_return;
    const game::UnitBase* row = UnitBaseManager::Instance().GetItem(item->ItemBase->ID - kPetItemOffset);
    if (!row) co_return;
    auto objectTemplate =
        co_await engine::World::Current().Get<engine::Resources>().LoadAsync<engine::ObjectTemplate>(
            row->Prefab);
    if (!objectTemplate || !SceneObject()) co_return;
    // Every client makes the pets of the heroes it sees for itself. Kept out of the registry, so a
    // pet is nobody's enemy or target and never counts among the living.
    engine::GameObject* made =
        engine::Instantiate(*objectTemplate, engine::Vector3::Zero(), engine::Quaternion::Identity(),
                            [](engine::GameObject& object) {
                                if (auto* info = object.GetComponent<game::UnitInfo>())
                                    info->AddUnitManager = false;
                            });
    auto* info = made ? made->GetComponent<game::UnitInfo>() : nullptr;
    auto* pet = info ? dynamic_cast<Pet*>(info->Unit.get()) : nullptr;
    if (!pet) co_return;
    PetUnit(info->Unit);
    pet->Bind(self);
}

}  // namespace game
