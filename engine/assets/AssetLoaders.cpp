/*
 * Holds the asset loaders by extension and picks one for a file name by trying its longest
 * extension first.
 */
#include <map>

#include "engine/assets/Asset.h"

namespace engine::AssetLoaders {
namespace {
std::map<std::string, AssetLoader, std::less<>>& Loaders() {
    // Created on first use, so registrations from static initialisers in other source files find
    // it ready whatever their order.
    static std::map<std::string, AssetLoader, std::less<>> loaders;  // filled at start-up only
    return loaders;
}
}  // namespace

void Register(AssetLoader loader) {
    std::string ext = loader.extension;
    // A later registration for the same extension replaces the earlier one.
    Loaders()[ext] = std::move(loader);
}

std::string ExtensionOf(std::string_view fileName) {
    // Longest known extension first: "a.prefab.json" is a template, not a JSON text.
    for (size_t dot = fileName.find('.'); dot != std::string_view::npos; dot = fileName.find('.', dot + 1)) {
        std::string_view ext = fileName.substr(dot + 1);
        if (Loaders().count(ext)) return std::string(ext);
    }
    size_t first = fileName.find('.');
    // With no loader known, "a.tar.gz" yields "tar.gz".
    return first == std::string_view::npos ? std::string() : std::string(fileName.substr(first + 1));
}

const AssetLoader* ForFile(std::string_view fileName) {
    auto it = Loaders().find(ExtensionOf(fileName));
    return it == Loaders().end() ? nullptr : &it->second;
}

}  // namespace engine::AssetLoaders
