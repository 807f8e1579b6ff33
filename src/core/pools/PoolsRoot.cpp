/*
 * Keeps its scene object alive across scene loads from the moment the component wakes.
 */
#include "src/core/pools/PoolsRoot.h"

#include "engine/core/Reflect.h"
#include "engine/core/World.h"

namespace game {
namespace {
const auto kReg = engine::Reflect<PoolsRoot>("PoolsRoot").Base<engine::Behaviour>();
}  // namespace

void PoolsRoot::Awake() {
    GetWorld().DontDestroyOnLoad(gameObject());
}

}  // namespace game
