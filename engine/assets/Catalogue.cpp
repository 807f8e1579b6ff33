/*
 * Indexes the files under one or more root folders by relative name without extension. Add scans a
 * root and merges it into the map that Find and Names read. Names are split by the extensions
 * known to AssetLoaders, so loaders must be registered before a root is added.
 */
#include "engine/assets/Catalogue.h"

#include "engine/assets/Asset.h"
#include "engine/core/Log.h"

namespace engine {

Catalogue::Catalogue(std::filesystem::path root) : mRoot(std::move(root)) {
    Add(mRoot);
}

void Catalogue::Add(const std::filesystem::path& root) {
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec)) {
        Log::Warning("Catalogue: no resource folder {0}", root.string());
        return;
    }
    // Gathered apart from mEntries so that files of one root sharing a name are grouped, while the
    // merge below replaces an older root's whole list.
    std::map<std::string, std::vector<Entry>, std::less<>> found;
    // Links are not followed: the catalogue holds what is under the root and nothing else.
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file() || it->is_symlink()) continue;
        std::string file = it->path().filename().string();
        std::string extension = AssetLoaders::ExtensionOf(file);
        // The extra 1 removes the dot: "hero.prefab.json" with extension "prefab.json" gives
        // "hero".
        std::string stem = extension.empty() ? file : file.substr(0, file.size() - extension.size() - 1);
        auto relative = it->path().parent_path().lexically_relative(root);
        std::string name = relative.empty() || relative == "." ? stem : (relative / stem).generic_string();
        found[name].push_back({it->path(), extension});
    }
    for (auto& [name, entries] : found) mEntries[name] = std::move(entries);
}

const std::vector<Catalogue::Entry>& Catalogue::Find(std::string_view name) const {
    // Static, so the reference returned for an unknown name stays valid.
    static const std::vector<Entry> kNone;
    auto it = mEntries.find(name);
    return it == mEntries.end() ? kNone : it->second;
}

std::vector<std::string> Catalogue::Names() const {
    std::vector<std::string> names;
    for (auto& [name, entries] : mEntries) names.push_back(name);
    return names;
}

}  // namespace engine
