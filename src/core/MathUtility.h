#pragma once
// Stand-in: the random digit codes of the combat maths; the combat code brings the rest of the class.
#include <string>

namespace game {

class MathUtility {
public:
    MathUtility() = delete;
    // length decimal digits, each drawn uniformly from 0 to 9; empty for a length of 0 or below.
    static std::string GenerateRandomCode(int length);
};

}  // namespace game
