/*
 * Maps names to shared bundles and passes an asset request on to the bundle found.
 */
#include "engine/assets/bundles/Bundles.h"

namespace engine {

void Bundles::Register(std::string name, std::shared_ptr<AssetBundle> bundle) {
    if (bundle) mBundles[std::move(name)] = std::move(bundle);
}

std::shared_ptr<AssetBundle> Bundles::Find(std::string_view name) const {
    auto it = mBundles.find(name);
    return it == mBundles.end() ? nullptr : it->second;
}

std::shared_ptr<Asset> Bundles::Load(std::string_view bundleName, std::string_view assetName,
                                     std::type_index type) const {
    // This local pointer keeps the bundle alive during the load, even if its name is registered
    // again meanwhile.
    std::shared_ptr<AssetBundle> bundle = Find(bundleName);
    return bundle ? bundle->Load(assetName, type) : nullptr;
}

}  // namespace engine
