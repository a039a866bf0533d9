#pragma once
/// Rotation as a unit quaternion; angles in degrees, Euler angles applied about z, then x, then y.
#include <cmath>

#include "platform/core/Mathf.h"
#include "platform/core/Vector3.h"

namespace Engine {

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    /// Rotation of `degrees` about `axis` (the axis need not be unit length).
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    /// Rotation by Euler angles in degrees: z first, then x, then y.
    static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
    static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    /// Rotation whose forward axis looks along `forward` with its up axis as close to `up` as possible.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
    static Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
    static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    /// Angle in degrees between two rotations.
    static float Angle(Quaternion a, Quaternion b);
    /// Normalised linear interpolation, t clamped to [0, 1], along the shorter arc.
    static Quaternion Lerp(Quaternion a, Quaternion b, float t) {
        t = Mathf::Clamp01(t);
        const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
        const float u = 1.0f - t;
        return Quaternion{u * a.x + sign * t * b.x, u * a.y + sign * t * b.y, u * a.z + sign * t * b.z,
                          u * a.w + sign * t * b.w}
            .normalized();
    }
    /// Spherical interpolation, t clamped to [0, 1], along the shorter arc.
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);

    /// The same rotation scaled to unit length (identity for a zero quaternion).
    Quaternion normalized() const {
        const float squared = x * x + y * y + z * z + w * w;
        // Most rotations handed in are unit already: the root of 1 is 1 and dividing by it changes no bit.
        if (squared == 1.0f) {
            return *this;
        }
        const float length = std::sqrt(squared);
        if (length < 1e-12f) {
            return identity();
        }
        return {x / length, y / length, z / length, w / length};
    }
    /// Euler angles in degrees, each in [0, 360).
    Vector3 eulerAngles() const;

    Quaternion operator*(Quaternion o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
                w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    /// Rotates a vector.
    Vector3 operator*(Vector3 v) const {
        // v + 2w(q x v) + 2 q x (q x v), with q the vector part.
        const Vector3 qv{x, y, z};
        const Vector3 t = Vector3::Cross(qv, v) * 2.0f;
        return v + t * w + Vector3::Cross(qv, t);
    }
    constexpr bool operator==(const Quaternion&) const = default;
};

}  // namespace Engine
