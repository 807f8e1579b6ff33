#pragma once
#include <map>
#include <memory>

#include "src/combat/data/UnitActionInfo.h"
#include "src/core/Singleton.h"

namespace game {

// Each unit kind's action data, loaded on first use and kept for the rest of the scene, so every
// unit of a kind shares one decoded copy. The scene loader empties it on every scene change.
class ActionManager : public Singleton<ActionManager> {
public:
    // The action data of that id, none when it failed to load. A failure is cached too: it is
    // logged once per id and scene.
    std::shared_ptr<const Data::UnitActionInfo> GetUnitActionInfo(int id);

    // Forgets every entry; the next request of an id loads it again.
    void Clear();

private:
    std::shared_ptr<const Data::UnitActionInfo> Load(int id);

    std::map<int, std::shared_ptr<const Data::UnitActionInfo>> mUnitActionInfos;
};

}  // namespace game
