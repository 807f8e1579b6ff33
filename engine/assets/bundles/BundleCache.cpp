/*
 * Keeps each stored bundle as one file in a single folder and finds it again by recomputing the
 * file name, so there is no index to keep in step with the disk. The name joins a hash of the key
 * with the version, and reading, storing and removing all get it from the same function. Storing
 * puts the new file in place first and only then deletes the key's other versions. The content is
 * not checked here, so a caller must verify what it reads.
 */
#include "engine/assets/bundles/BundleCache.h"

#include <fmt/core.h>

#include <cstdlib>

#include "engine/core/FileReplace.h"

#include "engine/assets/Resources.h"

namespace engine {

namespace {

// FNV-1a, 64 bits: a stable file name for any key. A collision only costs a download, since what
// is read from the cache is checked against the bundle's CRC.
std::uint64_t HashKey(std::string_view key) {
    std::uint64_t hash = 14695981039346656037ull;
    // Taking bytes as unsigned keeps values above 127 from being sign-extended before the xor.
    for (unsigned char c : key) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

// Zero padding makes the hash 16 digits wide: a hash of 255 gives "00000000000000ff-", so a prefix
// only matches names made from the same hash.
std::string FilePrefix(std::string_view key) {
    return fmt::format("{:016x}-", HashKey(key));
}
constexpr std::string_view kSuffix = ".bundle";

}  // namespace

std::filesystem::path BundleCache::DefaultDirectory() {
    std::filesystem::path root;
    // A relative path would depend on the working directory, so it is passed over for HOME; an
    // unset or empty HOME leads to the system's temporary folder.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && std::filesystem::path(xdg).is_absolute())
        root = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        root = std::filesystem::path(home) / ".cache";
    else
        root = std::filesystem::temp_directory_path();
    return root / "tumbleroo" / "bundles";
}

std::filesystem::path BundleCache::FileFor(std::string_view key, std::uint32_t version) const {
    return mDirectory / (FilePrefix(key) + std::to_string(version) + std::string(kSuffix));
}

std::optional<std::vector<std::uint8_t>> BundleCache::Read(std::string_view key,
                                                           std::uint32_t version) const {
    std::error_code ec;
    std::filesystem::path file = FileFor(key, version);
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    std::vector<std::uint8_t> bytes = ReadFileBytes(file);
    // An empty file counts as not kept, so the caller sees an ordinary miss.
    if (bytes.empty()) return std::nullopt;
    return bytes;
}

std::optional<std::string> BundleCache::Store(std::string_view key, std::uint32_t version,
                                              const std::vector<std::uint8_t>& bytes) {
    std::error_code ec;
    std::filesystem::create_directories(mDirectory, ec);
    if (ec) return "cannot create " + mDirectory.string() + ": " + ec.message();
    std::filesystem::path file = FileFor(key, version);
    // Whatever took the entry's place (a folder, a link) is the cache's own to replace.
    if (std::filesystem::symlink_status(file, ec).type() == std::filesystem::file_type::directory) {
        // The status is that of a link itself, so the contents of a folder behind a link are not
        // deleted here.
        std::filesystem::remove_all(file, ec);
        if (ec) return "cannot replace " + file.string() + ": " + ec.message();
    }
    if (auto error = ReplaceFile(
            file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), 0644))
        return error;
    // Older (or newer) versions of the same bundle are of no further use.
    std::string prefix = FilePrefix(key);
    // Reached only once the new file is in place, so a failed write leaves the earlier versions
    // alone. Storing version 4 deletes the "-3.bundle" file of the same hash; a failed deletion
    // does not fail the store.
    for (auto it = std::filesystem::directory_iterator(mDirectory, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (it->path() != file && name.starts_with(prefix) && name.ends_with(kSuffix)) {
            std::error_code ignored;
            std::filesystem::remove(it->path(), ignored);
        }
    }
    return std::nullopt;
}

void BundleCache::Remove(std::string_view key, std::uint32_t version) {
    std::error_code ec;
    std::filesystem::remove(FileFor(key, version), ec);
}

}  // namespace engine
