#pragma once
#include <string>
#include <vector>

namespace game {

// Physics layer masks by layer name.
class LayerMaskHelper {
public:
    LayerMaskHelper() = default;
    // OR of 1 << (layer of each name, modulo 32); names that are no layer are skipped.
    static int GetLayerMask(const std::vector<std::string>& layerNames);
    // The layers that stop hit volumes.
    static int HitBlockLayerMask() { return GetLayerMask({"Ground", "Obstruct", "ObstructBox"}); }
    // What a pickup spawner tests before it places a pickup.
    static int RandomItemLayerMask() { return GetLayerMask({"Unit", "RandomBuff"}); }
    static int UnitLayerMask() { return GetLayerMask({"Unit"}); }
    static int GrassLayerMask() { return GetLayerMask({"Grass"}); }
    // Whether the mask layer2 holds the layer index layer1 (taken modulo 32).
    static bool CompareLayer(int layer1, int layer2);
};

}  // namespace game
