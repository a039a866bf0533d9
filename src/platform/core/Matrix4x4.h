#pragma once
/// 4x4 float matrix, column vectors (p' = M p), stored column by column.
#include <array>

#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

namespace Engine {

struct Matrix4x4 {
    /// Element (row, column) lives at m[row + 4 * column].
    std::array<float, 16> m{};

    static Matrix4x4 identity();
    /// Translation, rotation and scale applied as scale first, then rotation, then translation.
    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);

    float& operator()(int row, int column) { return m[row + 4 * column]; }
    float operator()(int row, int column) const { return m[row + 4 * column]; }

    Matrix4x4 operator*(const Matrix4x4& o) const;
    /// Transforms a point with the full matrix, dividing by w.
    Vector3 MultiplyPoint(Vector3 p) const;
    /// Transforms a point by an affine matrix (no projective part).
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    /// Transforms a direction (no translation).
    Vector3 MultiplyVector(Vector3 v) const;
    /// The inverse; the zero matrix when the matrix cannot be inverted.
    Matrix4x4 inverse() const;
    Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
};

}  // namespace Engine
