#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Downloaded bundles kept on disk, one world's view of the folder: world.Get<BundleCache>(), or
// world.Emplace<BundleCache>(folder) to use another folder (tests). A bundle is keyed by a key
// string (the download uses its URL) and a version; its file name is made here from a hash of
// the key and the version in decimal, so nothing from the network ever names a file. Keeping a
// version drops the other versions of the same key.
class BundleCache {
public:
    BundleCache() : mDirectory(DefaultDirectory()) {}
    explicit BundleCache(std::filesystem::path directory) : mDirectory(std::move(directory)) {}

    // $XDG_CACHE_HOME/tumbleroo/bundles (when absolute), else ~/.cache/tumbleroo/bundles.
    static std::filesystem::path DefaultDirectory();
    const std::filesystem::path& Directory() const { return mDirectory; }
    void SetDirectory(std::filesystem::path directory) { mDirectory = std::move(directory); }

    std::filesystem::path FileFor(std::string_view key, std::uint32_t version) const;
    // The kept bytes, or none when that version is not kept or cannot be read.
    std::optional<std::vector<std::uint8_t>> Read(std::string_view key, std::uint32_t version) const;
    // Keeps the bytes (written whole or not at all); the error when it could not.
    std::optional<std::string> Store(std::string_view key, std::uint32_t version,
                                     const std::vector<std::uint8_t>& bytes);
    void Remove(std::string_view key, std::uint32_t version);

private:
    std::filesystem::path mDirectory;
};

}  // namespace engine
