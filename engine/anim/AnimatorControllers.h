#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class AnimatorController;

// The world's animator controllers by asset name (the resource path without ".controller.json").
// Controllers come from a loader that the resource catalogue installs (or a test), are parsed once
// and shared; a missing or broken asset is logged once and stays none.
class AnimatorControllers {
public:
    // Bytes of the asset of that name, or none when the catalogue has no such asset.
    using Loader = std::function<std::optional<std::string>(std::string_view name)>;

    void SetLoader(Loader loader) { mLoader = std::move(loader); }
    void Add(std::shared_ptr<const AnimatorController> controller);
    std::shared_ptr<const AnimatorController> Find(std::string_view name);

private:
    Loader mLoader;
    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> mControllers;
};

}  // namespace engine
