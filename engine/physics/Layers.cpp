#include "engine/physics/Layers.h"

#include <array>

namespace engine {
namespace {

// The layer table of the game's content. Indices 0..7 keep the places the scene tools give the
// built-in layers; the game's own layers follow. Add new layers at unused indices only: scenes and
// templates store indices.
constexpr std::array<std::string_view, kLayerCount> kLayerNames = {
    "Default",
    "TransparentFX",
    "Ignore Raycast",
    "",
    "Water",
    "UI",
    "",
    "",
    "Ground",
    "Obstruct",
    "ObstructBox",
    "Unit",
    "Monster",
    "RandomBuff",
    "Grass",
    "HitDefinition",
    "Effect",
    "Pet",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
};

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i)
        if (kLayerNames[i] == name) return i;
    return -1;
}

std::string_view LayerMask::LayerToName(int layer) {
    return layer >= 0 && layer < kLayerCount ? kLayerNames[layer] : std::string_view();
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask mask;
    for (std::string_view name : names)
        if (int layer = NameToLayer(name); layer >= 0) mask = mask | Of(layer);
    return mask;
}

}  // namespace engine
