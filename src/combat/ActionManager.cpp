#include "src/combat/ActionManager.h"

#include <exception>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/core/Log.h"
#include "src/core/ResourcesManager.h"
#include "src/scene/GlobalScript.h"
#include "src/scene/PerSceneState.h"

namespace game {
namespace {
const bool kCleared = PerSceneState::Actions().Fill([] { ActionManager::Instance().Clear(); });
}  // namespace

std::shared_ptr<const Data::UnitActionInfo> ActionManager::GetUnitActionInfo(int id) {
    if (auto it = mUnitActionInfos.find(id); it != mUnitActionInfos.end()) return it->second;
    auto loaded = Load(id);
    mUnitActionInfos.emplace(id, loaded);
    return loaded;
}

void ActionManager::Clear() {
    mUnitActionInfos.clear();
}

std::shared_ptr<const Data::UnitActionInfo> ActionManager::Load(int id) {
    auto asset =
        ResourcesManager::Instance().Load<engine::TextAsset>("Action", "Action_" + std::to_string(id));
    if (!asset) {
        engine::Log::Error("ActionManager: 找不到动作数据 ID:{0}", id);
        return nullptr;
    }
    // Downloaded bytes that do not decode must not stop the unit's creation: the id is cached as
    // none like a missing file, and the unit stands without actions.
    try {
        return std::make_shared<const Data::UnitActionInfo>(
            GlobalScript::Deserialize<Data::UnitActionInfo>(asset->bytes()));
    } catch (const std::exception& e) {
        engine::Log::Error("ActionManager: 动作数据解析失败 ID:{0} {1}", id, e.what());
        return nullptr;
    }
}

}  // namespace game
