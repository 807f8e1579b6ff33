#include "engine/anim/AnimatorControllers.h"

#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"

namespace engine {

void AnimatorControllers::Add(std::shared_ptr<const AnimatorController> controller) {
    if (controller) mControllers[controller->Name] = std::move(controller);
}

std::shared_ptr<const AnimatorController> AnimatorControllers::Find(std::string_view name) {
    if (auto it = mControllers.find(name); it != mControllers.end()) return it->second;
    std::shared_ptr<const AnimatorController> controller;
    std::optional<std::string> bytes = mLoader ? mLoader(name) : std::nullopt;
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
