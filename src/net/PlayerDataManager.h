#pragma once
// The client's copy of the logged-in account, as the game server last sent it. One per world,
// created on first use: the login and reconnection replies replace it whole, the pushes replace one
// part, and the lobby windows patch small parts after their own requests succeed. A replacement drops
// the old record whole; whoever kept a reference to it keeps reading stale data.
#include <memory>

#include "src/records/PlayerData.h"

namespace game {

class PlayerDataManager {
public:
    // The current world's cache.
    static PlayerDataManager& Instance();

    // The cached account, or null before the first login.
    const std::shared_ptr<PlayerData>& Data() const { return mData; }
    // Attrib and backpack of the cached account; null while nothing is cached.
    std::shared_ptr<game::UserAttrib> UserAttrib() const;
    std::shared_ptr<Package> BackPack() const;

    // The cache becomes data and every item's row is resolved. A null account is refused (logged,
    // false) and the previous cache stays: readers after login rely on an account being there.
    bool OnPlayerData(std::shared_ptr<PlayerData> data);
    // Each replaces its part of the cached account; ignored while nothing is cached or for null.
    // True when the cache changed.
    bool OnUserAttrib(std::shared_ptr<game::UserAttrib> data);
    bool OnBackPack(std::shared_ptr<Package> data);
    bool OnPveRecords(std::shared_ptr<game::PveRecords> data);
    void Clear() { mData.reset(); }

private:
    std::shared_ptr<PlayerData> mData;
};

}  // namespace game
