/*
 * Turns asset names into loaded objects. A catalogue offers candidate files for a name, the loader
 * registered for a file's name parses its bytes, and the result stays in a cache keyed by name and
 * requested type. Mounting or overlaying a folder can change which file a name stands for, so both
 * empty the cache; assets already handed out live on through their shared pointers.
 */
#include "engine/assets/Resources.h"

#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace engine {

std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Resources::Mount(const std::filesystem::path& contentFolder) {
    mResources = Catalogue(contentFolder / "resources");
    mScenes = Catalogue(contentFolder / "scenes");
    mCache.clear();
}

void Resources::Overlay(const std::filesystem::path& contentFolder) {
    mResources.Add(contentFolder / "resources");
    mScenes.Add(contentFolder / "scenes");
    mCache.clear();
}

std::shared_ptr<Asset> Resources::LoadAs(std::string_view name, std::type_index type,
                                         const Catalogue& catalogue) {
    auto key = std::make_pair(std::string(name), type);
    if (auto it = mCache.find(key); it != mCache.end()) return it->second;
    for (const Catalogue::Entry& entry : catalogue.Find(name)) {
        const AssetLoader* loader = AssetLoaders::ForFile(entry.file.filename().string());
        bool wantsText = type == typeid(TextAsset) || type == typeid(Asset);
        if (!(loader && (loader->type == type || type == typeid(Asset))) && !wantsText) continue;
        std::vector<uint8_t> bytes = ReadFileBytes(entry.file);
        std::shared_ptr<Asset> asset;
        if (loader && (loader->type == type || type == typeid(Asset)))
            asset = loader->load(bytes, entry.file.string());
        else
            asset = std::make_shared<TextAsset>(std::move(bytes));
        // A file that fails to parse gives way to the next candidate. Failures are not cached, so
        // a later call reads the files again.
        if (!asset) continue;
        asset->name(std::string(name));
        mCache.emplace(key, asset);
        return asset;
    }
    return nullptr;
}

void Resources::UnloadUnused() {
    // A use count of 1 means the cache holds the last reference.
    for (auto it = mCache.begin(); it != mCache.end();)
        it = it->second.use_count() == 1 ? mCache.erase(it) : std::next(it);
}

}  // namespace engine
