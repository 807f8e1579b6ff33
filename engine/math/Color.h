/*
 * Holds a colour as four floats, with componentwise arithmetic, blending and conversion from bytes
 * or hex text. The constructor and operators do not clamp, so a sum or difference may leave [0,
 * 1]; Lerp needs this, as its y - x can be negative.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Linear RGBA colour with components in [0, 1].
struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    // Not the pure {1, 1, 0}: green is about 0.92 and blue slightly above zero.
    static constexpr Color Yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }

    constexpr bool operator==(const Color&) const = default;
    // Alpha is scaled too: opaque white times 0.5 gives {0.5, 0.5, 0.5, 0.5}.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }

    static constexpr Color Lerp(Color x, Color y, float t) {
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return x + (y - x) * t;
    }

    // "#RRGGBB" or "#RRGGBBAA" (the '#' optional); none for anything else.
    static std::optional<Color> FromHtml(std::string_view text);
    // "RRGGBBAA", upper case, components rounded to bytes.
    std::string ToHtmlRGBA() const;
    static Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        // Dividing by 255 maps the full byte range onto [0, 1]: 51 gives 0.2.
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
};

}  // namespace engine
