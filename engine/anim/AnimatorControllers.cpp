/*
 * Keeps parsed controllers by name and fills the map on demand. Find answers from the map first;
 * otherwise it gets the text from the installed loader or from the resource catalogue, parses it
 * and stores the outcome, null included.
 */
#include "engine/anim/AnimatorControllers.h"

#include "engine/anim/AnimatorController.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// A "*.controller.json" of the resource catalogue; parsed by Find, which knows its name.
class AnimatorControllerAsset : public Asset {
public:
    std::string Text;
};

// Runs during static initialisation. It keeps only the text, because parsing needs the
// controller's name, which Find has.
const AssetLoaderRegistration kControllerLoader{
    {"controller.json", typeid(AnimatorControllerAsset),
     [](const std::vector<uint8_t>& bytes, const std::string&) -> std::shared_ptr<Asset> {
         auto asset = std::make_shared<AnimatorControllerAsset>();
         asset->Text.assign(bytes.begin(), bytes.end());
         return asset;
     }}};

}  // namespace

void AnimatorControllers::Add(std::shared_ptr<const AnimatorController> controller) {
    // A null controller is ignored; otherwise an existing entry is replaced, even a null one left
    // by a failed Find.
    if (controller) mControllers[controller->Name] = std::move(controller);
}

std::shared_ptr<const AnimatorController> AnimatorControllers::Find(std::string_view name) {
    if (auto it = mControllers.find(name); it != mControllers.end()) return it->second;
    std::shared_ptr<const AnimatorController> controller;
    std::optional<std::string> bytes;
    if (mLoader) {
        // An installed loader is the sole source: when it returns none, the catalogue is not
        // asked.
        bytes = mLoader(name);
    } else if (auto* resources = World::Current().Find<Resources>()) {
        // Without a loader of its own, the world's resource catalogue serves the controllers.
        if (auto asset = resources->Load<AnimatorControllerAsset>(name)) bytes = asset->Text;
    }
    if (!bytes) {
        Log::Error("AnimatorControllers: no controller asset {0}", name);
    } else {
        std::string error;
        controller = AnimatorController::Parse(*bytes, std::string(name), error);
        if (!controller) Log::Error("AnimatorControllers: {0}.controller.json dropped: {1}", name, error);
    }
    mControllers.emplace(std::string(name), controller);
    return controller;
}

}  // namespace engine
