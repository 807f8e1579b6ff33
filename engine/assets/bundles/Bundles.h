#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/assets/bundles/AssetBundle.h"

namespace engine {

// The bundles one world has registered, by name ("Action", "Table"): world.Get<Bundles>(). A later
// bundle under a name replaces the earlier one; bundles are never unloaded otherwise.
class Bundles {
public:
    // A null bundle is ignored.
    void Register(std::string name, std::shared_ptr<AssetBundle> bundle);
    std::shared_ptr<AssetBundle> Find(std::string_view name) const;
    bool Has(std::string_view name) const { return Find(name) != nullptr; }

    // The asset of that name from the bundle of that name (see AssetBundle::Load); none when no such
    // bundle is registered or it lacks the asset.
    std::shared_ptr<Asset> Load(std::string_view bundleName, std::string_view assetName,
                                std::type_index type) const;
    template <class T>
    std::shared_ptr<T> Load(std::string_view bundleName, std::string_view assetName) const {
        return std::dynamic_pointer_cast<T>(Load(bundleName, assetName, typeid(T)));
    }

private:
    std::map<std::string, std::shared_ptr<AssetBundle>, std::less<>> mBundles;
};

}  // namespace engine
