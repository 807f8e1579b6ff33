#include "src/combat/WeightedPick.h"

#include <cstdint>

namespace game::WeightedPick {

int Index(std::span<const int> weights, int draw) {
    int64_t rest = draw;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        rest -= weights[i];
        if (rest < 0) return static_cast<int>(i);
    }
    return -1;
}

int DrawRange(std::span<const int> weights) {
    int64_t sum = 0;
    for (int weight : weights) sum += weight;
    // Weights come from downloaded data: a sum past the draw's range is held at its top.
    if (sum > INT32_MAX) return INT32_MAX;
    return sum > 0 ? static_cast<int>(sum) : 1;
}

}  // namespace game::WeightedPick
