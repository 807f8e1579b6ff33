/*
 * Registers BlurSource for reflection, with RenderAgain as a method that can be named.
 */
#include "engine/ui/BlurSource.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"

namespace engine {
namespace {
const auto kReg =
    Reflect<BlurSource>("BlurSource").Base<Behaviour>().Method("RenderAgain", &BlurSource::RenderAgain);
}  // namespace
}  // namespace engine
