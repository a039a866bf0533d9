/*
 * Holds a colour as four plain floats, with named constants and a clamped blend; the constructor
 * stores channels as given, without a range check.
 */
#pragma once
/// RGBA colour with float channels in [0, 1].

namespace Engine {

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    // Gives opaque black, because alpha starts at 1, whereas clear() has alpha 0.
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    /// Linear interpolation with t clamped to [0, 1].
    static constexpr Color Lerp(Color x, Color y, float t) {
        // A t of 1.5 becomes 1 and yields y; a NaN fails both comparisons and passes into the
        // result.
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    // Compares channels exactly, so colours that differ by rounding are unequal.
    constexpr bool operator==(const Color&) const = default;
};

}  // namespace Engine
