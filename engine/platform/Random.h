#pragma once
#include <cstdint>
#include <string>

#include "engine/math/Vector3.h"

namespace engine {

// The world's seedable random source (xoshiro256**), with the ranges the game draws.
class Random {
public:
    Random();  // seeded from the clock
    explicit Random(uint64_t seed) { Seed(seed); }
    void Seed(uint64_t seed);

    // Integer in [min, max); min when the range is empty.
    int Range(int min, int max);
    // Real in [min, max], both ends included.
    float Range(float min, float max);
    // 0..999, the game's per-mille rolls.
    int Roll1000() { return Range(0, 1000); }
    float Value() { return Range(0.0f, 1.0f); }
    Vector3 InsideUnitSphere();
    // A random version-4 GUID in its 36-character text form.
    std::string NewGuid();
    uint64_t Next();

private:
    uint64_t mState[4];
};

}  // namespace engine
