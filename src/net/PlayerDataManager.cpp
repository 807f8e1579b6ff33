/*
 * Holds one account record and replaces it, or one of its parts, by moving shared pointers in.
 * OnPlayerData has to succeed first: it fills in missing parts, and until then the part updates
 * return false. A replaced bag gets its item rows resolved at once, while attributes and PvE
 * records are simply swapped.
 */
#include "src/net/PlayerDataManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace game {

PlayerDataManager& PlayerDataManager::Instance() {
    return engine::World::Current().Get<PlayerDataManager>();
}

std::shared_ptr<UserAttrib> PlayerDataManager::UserAttrib() const {
    return mData ? mData->Attrib : nullptr;
}

std::shared_ptr<Package> PlayerDataManager::BackPack() const {
    return mData && mData->Packages ? mData->Packages->BackPack : nullptr;
}

bool PlayerDataManager::OnPlayerData(std::shared_ptr<PlayerData> data) {
    if (!data) {
        engine::Log::Error("PlayerDataManager: 玩家数据为空, 保留原数据");
        return false;
    }
    // A record is made with all its parts; one built by hand may lack some, and readers never check.
    if (!data->Attrib) data->Attrib = std::make_shared<game::UserAttrib>();
    // Packages has to exist before its BackPack can be tested on the next line.
    if (!data->Packages) data->Packages = std::make_shared<Packages>();
    if (!data->Packages->BackPack) data->Packages->BackPack = std::make_shared<Package>();
    if (!data->PveRecords) data->PveRecords = std::make_shared<game::PveRecords>();
    mData = std::move(data);
    mData->Packages->Init();
    return true;
}

bool PlayerDataManager::OnUserAttrib(std::shared_ptr<game::UserAttrib> data) {
    if (!mData || !data) return false;
    mData->Attrib = std::move(data);
    return true;
}

bool PlayerDataManager::OnBackPack(std::shared_ptr<Package> data) {
    if (!mData || !data) return false;
    // Packages is dereferenced without a check because OnPlayerData creates it when the incoming
    // account has none.
    mData->Packages->BackPack = std::move(data);
    mData->Packages->BackPack->Init();
    return true;
}

bool PlayerDataManager::OnPveRecords(std::shared_ptr<game::PveRecords> data) {
    if (!mData || !data) return false;
    mData->PveRecords = std::move(data);
    return true;
}

}  // namespace game
