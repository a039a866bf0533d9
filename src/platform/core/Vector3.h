/*
 * Provides a small value type that is passed and returned by copy, with arithmetic that works
 * component by component. The compound assignments are built on the binary operators, so both give
 * the same results. `SmoothDamp` carries state between calls, and that state lives in the caller's
 * `velocity`.
 */
#pragma once
/// Three-component float vector of the engine. Left-handed: x right, y up, z forward.
#include <cmath>

namespace Engine {

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }

    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    // Saves the square root where only a comparison is needed, as in the zero test of
    // `Transform::LookAt`.
    float sqrMagnitude() const { return x * x + y * y + z * z; }
    /// The vector scaled to length 1, or zero when it is too short to scale.
    Vector3 normalized() const {
        const float length = magnitude();
        // The threshold also rules out dividing by zero, and a NaN length fails the comparison and
        // gives zero.
        return length > 1e-5f ? Vector3{x / length, y / length, z / length} : zero();
    }

    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static Vector3 Cross(Vector3 a, Vector3 b) {
        // The order of the arguments sets the sign: right cross up gives forward (0, 0, 1), up
        // cross right gives (0, 0, -1).
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    /// Component-wise product.
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    /// Linear interpolation with t clamped to [0, 1].
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        // With the clamp, 1.5 returns the same point as 1; from 0 to 8, 0.25 gives 2.
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        return a + (b - a) * t;
    }
    /// One critically damped step from `current` toward `target` over `deltaTime`, reaching it in about
    /// `smoothTime`; `velocity` is read and updated. Never overshoots the target.
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                              float deltaTime) {
        // The floor keeps the division below finite for a zero or negative time.
        smoothTime = smoothTime < 0.0001f ? 0.0001f : smoothTime;
        const float omega = 2.0f / smoothTime;
        const float x = omega * deltaTime;
        // Approximates exp(-x) without calling it: at x = 1 it is 1 / 2.715, about 0.368. A zero
        // `deltaTime` gives 1 and leaves the velocity unchanged.
        const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
        const Vector3 change = current - target;
        const Vector3 temp = (velocity + change * omega) * deltaTime;
        velocity = (velocity - temp * omega) * decay;
        // From 0 toward 10 at rest, with `smoothTime` 1 and `deltaTime` 0.5, `change` is -10 and
        // `temp` is -10, so the output is 10 - 20 * 0.368, about 2.6, and the velocity about 7.4.
        Vector3 output = target + (change + temp) * decay;
        // A positive product means the step went past the target as seen from the start. Clearing
        // the velocity keeps the next step from carrying on beyond it.
        if (Dot(target - current, output - target) > 0.0f) {
            output = target;
            velocity = zero();
        }
        return output;
    }
    static Vector3 Min(Vector3 a, Vector3 b) {
        // Works per axis, so the result may equal neither input: (1, 5, 0) and (3, 2, 0) give (1,
        // 2, 0). Where one component is NaN, `fmin` takes the other.
        return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)};
    }
    static Vector3 Max(Vector3 a, Vector3 b) {
        return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)};
    }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    Vector3& operator*=(float s) { return *this = *this * s; }
    // Compares exactly, without a tolerance; 0 equals -0, and a NaN component makes a vector
    // unequal even to itself.
    constexpr bool operator==(const Vector3&) const = default;
};

constexpr Vector3 operator*(float s, Vector3 v) {
    return v * s;
}

}  // namespace Engine
