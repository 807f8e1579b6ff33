/*
 * Converts between stored hundredths and engine floats, scaling by 0.01 one way and rounding up
 * the other, so negative fractions move towards zero.
 */
#include "src/combat/data/Vector3.h"

#include <cmath>

namespace game::Data {

engine::Vector3 Vector3::KestrumVector3() const {
    return {static_cast<float>(X) * 0.01f, static_cast<float>(Y) * 0.01f, static_cast<float>(Z) * 0.01f};
}

void Vector3::SetKestrumVector3(engine::Vector3 value) {
    auto centimetres = [](float metres) { return static_cast<int32_t>(std::ceil(metres * 100.0f)); };
    X = centimetres(value.x);
    Y = centimetres(value.y);
    Z = centimetres(value.z);
}

}  // namespace game::Data
