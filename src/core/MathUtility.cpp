#include "src/core/MathUtility.h"

#include "engine/core/World.h"
#include "engine/platform/Random.h"

namespace game {

std::string MathUtility::GenerateRandomCode(int length) {
    auto& random = engine::World::Current().Get<engine::Random>();
    std::string code;
    for (int i = 0; i < length; ++i) code.push_back(static_cast<char>('0' + random.Range(0, 10)));
    return code;
}

}  // namespace game
