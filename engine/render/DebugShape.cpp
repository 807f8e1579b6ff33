/*
 * Registers DebugShape with the reflection system during static initialisation, with Behaviour as
 * base and two fields by name.
 */
#include "engine/render/DebugShape.h"

#include "engine/core/Reflect.h"

namespace engine {
namespace {

const auto kReg = Reflect<DebugShape>("DebugShape")
                      .Base<Behaviour>()
                      .Field("shape", &DebugShape::shape)
                      .Field("color", &DebugShape::color);

}  // namespace
}  // namespace engine
