#include "src/core/ResourcesManager.h"

#include "engine/core/World.h"
#include "src/data/TableFile.h"

namespace game {

void ResourcesManager::OnAssetBundle(const std::string& name, std::shared_ptr<engine::AssetBundle> bundle) {
    if (!bundle) return;
    mAssetBundles[name] = std::move(bundle);
    if (name != "Table") return;
    // The table reader asks the world for us at each read, so it never holds on to a manager that
    // has gone with its world.
    engine::World& world = engine::World::Current();
    world.Get<TableBundle>().Find =
        [&world](const std::string& table) -> std::optional<std::vector<std::uint8_t>> {
        auto* self = world.Find<ResourcesManager>();
        auto bundle = self ? self->Find("Table") : nullptr;
        const std::vector<std::uint8_t>* bytes = bundle ? bundle->Read(table) : nullptr;
        if (!bytes) return std::nullopt;
        return *bytes;
    };
}

std::shared_ptr<engine::AssetBundle> ResourcesManager::Find(std::string_view name) const {
    auto it = mAssetBundles.find(name);
    return it == mAssetBundles.end() ? nullptr : it->second;
}

void ResourcesManager::Clear() {
    engine::World::Current().Get<engine::Resources>().UnloadUnused();
}

}  // namespace game
