/*
 * Derives where a window goes and what it is built from out of its class name: the name picks the
 * layer and, behind "UI/", the template.
 */
#include "src/ui/framework/WindowLayers.h"

#include "engine/core/Reflect.h"
#include "src/ui/framework/WindowRoot.h"

namespace game {

engine::Transform* WindowLayerFor(std::string_view name) {
    if (name == "MessageTipWnd" || name == "MessageWnd") return WindowRoot::Message();
    if (name == "ErrorWnd") return WindowRoot::Error();
    if (name == "EmptyForLoadingWnd") return WindowRoot::Waiting();
    if (name == "LoadingWnd") return WindowRoot::Loading();
    return WindowRoot::UI();
}

std::string WindowTemplateName(std::string_view name) {
    return "UI/" + std::string(name);
}

// A type without a registration falls back to its demangled name, cut after the last "::", so
// game::ErrorWnd gives "ErrorWnd".
std::string WindowClassName(const std::type_info& type) {
    if (const engine::TypeInfo* info = engine::TypeRegistry::Find(std::type_index(type))) return info->name;
    std::string name = engine::TypeRegistry::Demangle(type.name());
    auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace game
