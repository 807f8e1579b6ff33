#pragma once
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/core/Transform.h"

namespace game {

// The layer of the UI root a window class is placed on, by class name: the tip and the message box
// on Message, the error box on Error, the veil on Waiting, the loading screen on Loading, every
// other window on UI. None while the UI root is missing.
engine::Transform* WindowLayerFor(std::string_view windowClassName);

// The resource name of a window's template: the window templates live in the "UI" folder of the
// built-in resources, each named after its class.
std::string WindowTemplateName(std::string_view windowClassName);

// The registered class name of a window type (its template's resource name).
std::string WindowClassName(const std::type_info& type);

}  // namespace game
