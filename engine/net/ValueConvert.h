#pragma once
#include <optional>
#include <vector>

#include "engine/core/Variant.h"
#include "engine/net/Value.h"

namespace engine::net {

// Between the engine's Variant (arguments of methods called by name) and the wire's typed Value.
// Integers become int when they fit 32 bits and long otherwise, reals become float, arrays of
// integers become int arrays. Kinds the wire has no form for (colours, object ids, nested objects)
// give none: the caller logs and refuses the call.
std::optional<Value> ToValue(const Variant& v);
bool ToValues(const std::vector<Variant>& in, std::vector<Value>& out);
Variant ToVariant(const Value& v);

}  // namespace engine::net
