#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/assets/Asset.h"
#include "engine/assets/Catalogue.h"
#include "engine/core/Async.h"
#include "engine/core/Task.h"

namespace engine {

// The built-in resources of one world: the catalogue of a content folder's resources/ and scenes/,
// and a cache of what was loaded. Get it with world.Get<Resources>() and Mount a folder first.
class Resources {
public:
    // Mounts <content>/resources as the resource root and <content>/scenes as the scene root.
    void Mount(const std::filesystem::path& contentFolder);
    // Adds a content folder over the mounted ones: its names hide the same names of those.
    void Overlay(const std::filesystem::path& contentFolder);
    const Catalogue& ResourceCatalogue() const { return mResources; }
    const Catalogue& SceneCatalogue() const { return mScenes; }

    // The asset of that name and type, or none (an unknown name, a wrong type, a broken file).
    template <class T>
    std::shared_ptr<T> Load(std::string_view name) {
        return std::dynamic_pointer_cast<T>(LoadAs(name, typeid(T), mResources));
    }
    // The same, completing on a later frame.
    template <class T>
    Task<std::shared_ptr<T>> LoadAsync(std::string name) {
        co_await Yield();
        co_return Load<T>(name);
    }
    std::shared_ptr<Asset> LoadScene(std::string_view name, std::type_index type) {
        return LoadAs(name, type, mScenes);
    }
    // Drops cached assets nobody else holds.
    void UnloadUnused();

private:
    std::shared_ptr<Asset> LoadAs(std::string_view name, std::type_index type, const Catalogue& catalogue);
    Catalogue mResources;
    Catalogue mScenes;
    std::map<std::pair<std::string, std::type_index>, std::shared_ptr<Asset>> mCache;
};

// Reads a file whole; empty on failure.
std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& file);

}  // namespace engine
