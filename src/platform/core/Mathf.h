#pragma once
/// Float helpers of the engine maths: constants, clamping and tolerant comparison.
#include <algorithm>
#include <cmath>

namespace Engine {

struct Mathf {
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    static constexpr float Epsilon = 1e-6f;

    /// Clamps a value into [min, max].
    static float Clamp(float value, float min, float max) { return std::clamp(value, min, max); }
    /// Clamps a value into [0, 1].
    static float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }
    /// Linear interpolation with t clamped to [0, 1].
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    /// True when two floats are within a small relative tolerance of each other.
    static bool Approximately(float a, float b) {
        return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
    }
};

}  // namespace Engine
