#pragma once
#include <string>
#include <string_view>

#include "engine/core/Variant.h"

namespace engine {

// Parses a JSON document into a Variant tree: objects keep their member order, whole numbers become
// integers and the others reals. False with a reason (line and column) for malformed text.
bool ParseJson(std::string_view text, Variant& out, std::string& error);
// Writes a Variant tree as JSON (vectors as arrays, object ids as {"$id": n}).
std::string ToJson(const Variant& value, int indent = -1);

}  // namespace engine
