#pragma once
// The single-precision, 32-bit arithmetic of the battle formulas: products wrap as 32-bit integers
// do, and a float is floored to the nearest int not above it (saturating where no int is).
#include <cmath>
#include <cstdint>
#include <limits>

namespace game::CombatArithmetic {

inline int Mul(int a, int b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

inline int Add(int a, int b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

inline int Floor(float value) {
    const float f = std::floor(value);
    if (!(f > static_cast<float>(std::numeric_limits<int>::min()))) return std::numeric_limits<int>::min();
    if (f >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(f);
}

// d + floor(float(d x perMille) x 0.001): a per-mille bonus of d.
inline int AddPerMille(int d, int perMille) {
    return Add(d, Floor(static_cast<float>(Mul(d, perMille)) * 0.001f));
}

}  // namespace game::CombatArithmetic
