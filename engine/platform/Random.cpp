/*
 * Draws integers, floats, points and GUIDs from one 64-bit generator with four words of state.
 * Every draw goes through Next, so the same seed and the same order of calls repeat the same
 * results, and one extra draw shifts those after it.
 */
#include "engine/platform/Random.h"

#include <chrono>

#include <fmt/format.h>

namespace engine {
namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
// k must lie in 1..63, since a shift by 64 is undefined.
uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
}  // namespace

Random::Random() {
    Seed(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
}

void Random::Seed(uint64_t seed) {
    // SplitMix advances seed through its reference, so the four words differ. Even seed 0 gives a
    // usable state, whereas an all-zero one would make Next return zero for ever.
    for (auto& s : mState) s = SplitMix(seed);
}

uint64_t Random::Next() {
    uint64_t result = Rotl(mState[1] * 5, 7) * 9;
    uint64_t t = mState[1] << 17;
    mState[2] ^= mState[0];
    mState[3] ^= mState[1];
    mState[1] ^= mState[2];
    mState[0] ^= mState[3];
    mState[2] ^= t;
    mState[3] = Rotl(mState[3], 45);
    return result;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Widened to 64 bits because max - min can overflow an int. For Range(-2, 3) the span is 5,
    // and a draw of 13 leaves 3, giving 1.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(Next() % span));
}

float Random::Range(float min, float max) {
    // 24 random bits over [0, 2^24] inclusive, so both ends can be drawn.
    double u = static_cast<double>(Next() % ((1ULL << 24) + 1)) / static_cast<double>(1ULL << 24);
    return static_cast<float>(min + (max - min) * u);
}

Vector3 Random::InsideUnitSphere() {
    for (;;) {
        Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        // Points of the cube outside the sphere are drawn again, which keeps the density even; the
        // number of draws used therefore varies.
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

std::string Random::NewGuid() {
    uint64_t a = Next(), b = Next();
    a = (a & ~0xF000ULL) | 0x4000ULL;                         // version 4
    // Two fixed top bits make the fourth group start with 8, 9, a or b.
    b = (b & 0x3FFFFFFFFFFFFFFFULL) | 0x8000000000000000ULL;  // variant 1
    return fmt::format("{:08x}-{:04x}-{:04x}-{:04x}-{:012x}", a >> 32, (a >> 16) & 0xFFFF, a & 0xFFFF,
                       b >> 48, b & 0xFFFFFFFFFFFFULL);
}

}  // namespace engine
