#include "src/core/MathUtility.h"

#include <string_view>

#include "engine/core/World.h"
#include "engine/platform/Random.h"

namespace game {
namespace {

// FNV-1a: a fixed hash of the GUID's text, so a seeded world gives the same codes on every build.
uint64_t HashCode(std::string_view text) {
    uint64_t hash = 14695981039346656037ull;
    for (char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

}  // namespace

// Each digit comes from a generator of its own, seeded by a fresh GUID of the world's source.
std::string MathUtility::GenerateRandomCode(int length) {
    auto& random = engine::World::Current().Get<engine::Random>();
    std::string code;
    for (int i = 0; i < length; ++i) {
        engine::Random digit(HashCode(random.NewGuid()));
        code.push_back(static_cast<char>('0' + digit.Range(0, 10)));
    }
    return code;
}

}  // namespace game
