#pragma once
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace engine {

inline constexpr int kLayerCount = 32;

// A set of physics layers as a bit mask: bit i stands for layer i. Layers are named in one fixed
// table (Layers.cpp) shared by the scenes, the templates and the code, so a name means the same
// layer on every client.
struct LayerMask {
    std::uint32_t value = 0;

    constexpr LayerMask() = default;
    constexpr explicit LayerMask(std::uint32_t bits) : value(bits) {}

    static constexpr LayerMask All() { return LayerMask(0xFFFFFFFFu); }
    // Every layer but "Ignore Raycast", the mask of a ray cast that names none.
    static constexpr LayerMask DefaultRaycastLayers() { return LayerMask(~(1u << 2)); }
    static constexpr LayerMask Of(int layer) { return LayerMask(1u << (static_cast<unsigned>(layer) & 31u)); }

    constexpr bool Contains(int layer) const { return (value >> (static_cast<unsigned>(layer) & 31u)) & 1u; }
    constexpr LayerMask operator|(LayerMask o) const { return LayerMask(value | o.value); }
    constexpr bool operator==(const LayerMask&) const = default;

    // Layer index of a name, or -1 for a name that is no layer.
    static int NameToLayer(std::string_view name);
    // Name of a layer index, empty for an unnamed or out-of-range index.
    static std::string_view LayerToName(int layer);
    // The layers of the names; names that are no layer are skipped.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace engine
