#pragma once
/// Float helpers of the engine maths: constants, clamping and interpolation.
#include <algorithm>

namespace Engine {

struct Mathf {
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;

    /// Clamps a value into [min, max].
    static float Clamp(float value, float min, float max) { return std::clamp(value, min, max); }
    /// Clamps a value into [0, 1].
    static float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }
    /// Linear interpolation with t clamped to [0, 1].
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
};

}  // namespace Engine
