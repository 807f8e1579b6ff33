#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/assets/Asset.h"

namespace engine {

class AssetBundle;

struct AssetBundleOpen {
    std::shared_ptr<AssetBundle> bundle;  // none on failure
    std::string error;                    // why the bytes are not a bundle
    explicit operator bool() const { return bundle != nullptr; }
};

// A downloadable bundle of named assets: a zip archive whose entries are stored as
// "<name>.<extension>" ("LevelSetup.bytes", "UI/LoginWnd.prefab.json"). An asset is found by its name
// without extension, as in the built-in resources; the extension is the longest one a loader knows
// (else the part after the first dot of the file name) and picks the loader. Each name appears once.
// Opening reads and checks every entry into memory, so a bundle that opens never fails later.
class AssetBundle {
public:
    // Refuses anything that is not such an archive: not a zip, damaged data or checksums, encrypted
    // entries, unsafe or duplicate names, more than kMaxEntries entries or kMaxBytes of content.
    static AssetBundleOpen Open(const std::uint8_t* data, std::size_t size);
    static AssetBundleOpen Open(const std::vector<std::uint8_t>& bytes) {
        return Open(bytes.data(), bytes.size());
    }

    static constexpr std::size_t kMaxEntries = 100000;
    static constexpr std::size_t kMaxBytes = std::size_t{512} << 20;

    // Asset names, sorted.
    std::vector<std::string> Names() const;
    bool Contains(std::string_view name) const { return mEntries.find(name) != mEntries.end(); }
    // The entry's bytes, or none for an unknown name. Valid while the bundle lives.
    const std::vector<std::uint8_t>* Read(std::string_view name) const;
    // The asset through the loader of its extension when it makes the type asked for (or any type
    // when Asset is asked for); as a TextAsset when TextAsset or Asset is asked for otherwise; else
    // none. None also for an unknown name or a loader that fails.
    std::shared_ptr<Asset> Load(std::string_view name, std::type_index type) const;
    template <class T>
    std::shared_ptr<T> Load(std::string_view name) const {
        return std::dynamic_pointer_cast<T>(Load(name, typeid(T)));
    }

    // Splits an entry's file name into asset name and extension; false for a name a bundle may not
    // hold (empty, absolute, backslashes, control characters, "." or ".." or empty segments).
    static bool SplitEntryName(std::string_view file, std::string& name, std::string& extension);

private:
    struct Entry {
        std::string file;
        std::string extension;
        std::vector<std::uint8_t> bytes;
    };
    std::map<std::string, Entry, std::less<>> mEntries;
};

}  // namespace engine
