/*
 * Turns layer names into 32-bit masks and tests a layer index against one.
 */
#include "src/core/LayerMaskHelper.h"

#include <cstdint>

#include "engine/physics/Layers.h"

namespace game {
namespace {
std::uint32_t Bit(int layer) {
    // Masking keeps the shift below 32: layer 33 gives bit 1.
    return 1u << (static_cast<unsigned>(layer) & 31u);
}
}  // namespace

int LayerMaskHelper::GetLayerMask(const std::vector<std::string>& layerNames) {
    std::uint32_t mask = 0;
    for (const std::string& name : layerNames) {
        int layer = engine::LayerMask::NameToLayer(name);
        // Without this check a negative index would wrap onto a real layer, -1 onto bit 31.
        if (layer >= 0) mask |= Bit(layer);
    }
    return static_cast<int>(mask);
}

bool LayerMaskHelper::CompareLayer(int layer1, int layer2) {
    return (static_cast<std::uint32_t>(layer2) & Bit(layer1)) != 0;
}

}  // namespace game
