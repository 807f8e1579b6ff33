#pragma once
// The weighted draws of the action data (a sound of a list, a chat line of a list).
#include <span>

namespace game::WeightedPick {

// The entry that a draw from 0 to the weights' sum - 1 lands on: walking the list, the first after
// whose weight the rest of the draw falls below 0; -1 when none does (all weights 0).
int Index(std::span<const int> weights, int draw);

// The draw's upper bound (exclusive) for these weights: their sum, or 1 when that is not above 0.
int DrawRange(std::span<const int> weights);

}  // namespace game::WeightedPick
