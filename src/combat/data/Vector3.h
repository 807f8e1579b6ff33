#pragma once
#include <cstdint>
#include <string>

#include "engine/math/Vector3.h"
#include "engine/proto/Fields.h"

namespace game::Data {

// An integer vector of the action data, in centimetres (or hundredths of the unit its owner names,
// for velocities and forces).
struct Vector3 {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Z = 0;

    Vector3() = default;
    Vector3(int32_t x, int32_t y, int32_t z) : X(x), Y(y), Z(z) {}

    static Vector3 Zero() { return {0, 0, 0}; }
    static Vector3 One() { return {100, 100, 100}; }

    // In metres.
    engine::Vector3 KestrumVector3() const;
    // Each component becomes the smallest whole centimetre not below it, reckoned in single
    // precision as our action editor does: (0.123, -0.123, 1) stores (13, -12, 100).
    void SetKestrumVector3(engine::Vector3 value);

    std::string ToString() const { return KestrumVector3().ToString(); }
    bool operator==(const Vector3&) const = default;

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&Vector3::X>(1), Field<&Vector3::Y>(2), Field<&Vector3::Z>(3));
    }
};

}  // namespace game::Data
