#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/Resources.h"
#include "engine/assets/bundles/AssetBundle.h"
#include "src/core/Singleton.h"

namespace game {

// The downloaded asset bundles by kind ("Action", "Table") and the one door through which
// downloaded data is read. A kind without a registered bundle is served from the built-in
// resources; once its bundle is registered, only the bundle answers for that kind.
class ResourcesManager : public Singleton<ResourcesManager> {
public:
    // Registers the bundle under name; an earlier bundle of that name is replaced. Registering the
    // "Table" bundle also points the table reader at it.
    void OnAssetBundle(const std::string& name, std::shared_ptr<engine::AssetBundle> bundle);

    // The asset called name from the bundle of kind type, or from the built-in resources when no
    // such bundle is registered; none when the source that answers lacks it. Names are looked up in
    // the bundle's index or the resource catalogue only, never used as paths.
    template <class T>
    std::shared_ptr<T> Load(std::string_view type, std::string_view name) {
        if (auto bundle = Find(type)) return bundle->Load<T>(name);
        return engine::World::Current().Get<engine::Resources>().Load<T>(name);
    }

    // Lets the engine drop the loaded assets nothing holds any more; the bundles stay.
    void Clear();

    std::shared_ptr<engine::AssetBundle> Find(std::string_view name) const;

private:
    std::map<std::string, std::shared_ptr<engine::AssetBundle>, std::less<>> mAssetBundles;
};

}  // namespace game
