#pragma once
// The one conversion of a parsed JSON value into a Variant tree, for the .cpp files that parse JSON
// themselves (include it only there: the JSON header is heavy). Objects keep their member order,
// whole numbers become integers and the others reals.
#include <nlohmann/json.hpp>

#include "engine/core/Variant.h"

namespace engine {

Variant FromJson(const nlohmann::ordered_json& value);

}  // namespace engine
