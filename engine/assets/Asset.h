#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

// Base of everything loaded by name from the resource catalogue or a bundle.
class Asset {
public:
    virtual ~Asset() = default;
    const std::string& name() const { return mName; }
    void name(std::string value) { mName = std::move(value); }

private:
    std::string mName;
};

// Raw bytes of a text or binary asset (tables, action data, JSON documents).
class TextAsset : public Asset {
public:
    explicit TextAsset(std::vector<uint8_t> bytes) : mBytes(std::move(bytes)) {}
    const std::vector<uint8_t>& bytes() const { return mBytes; }
    std::string_view text() const { return {reinterpret_cast<const char*>(mBytes.data()), mBytes.size()}; }

private:
    std::vector<uint8_t> mBytes;
};

// Turns the bytes of a file with a given extension into an asset. Loaders are registered once at
// start-up per extension ("prefab.json", "controller.json", "bytes" ...), the longest extension
// of a file name winning; a loader that fails returns none and logs why.
struct AssetLoader {
    std::string extension;
    std::type_index type = typeid(void);
    std::function<std::shared_ptr<Asset>(const std::vector<uint8_t>& bytes, const std::string& source)> load;
};

namespace AssetLoaders {
void Register(AssetLoader loader);
// The loader for a file name's extension, or none.
const AssetLoader* ForFile(std::string_view fileName);
// The extension part of a file name that a loader knows, or the part after the first dot.
std::string ExtensionOf(std::string_view fileName);
}  // namespace AssetLoaders

// Registers a loader from a static initialiser: `static const AssetLoaderRegistration r{{...}};`
struct AssetLoaderRegistration {
    explicit AssetLoaderRegistration(AssetLoader loader) { AssetLoaders::Register(std::move(loader)); }
};

}  // namespace engine
