#pragma once
/// 4 × 4 integer matrix in row-major order. In the matrices transforms build, the upper-left 3 × 3 block
/// holds rotation times scale in thousandths, the fourth column a translation in millimetres, the bottom row
/// 0, 0, 0, 1000. The flat-array routines (product, LUP inverse, transposition) work on arrays of VInt.
#include <array>
#include <cstdint>
#include <span>

#include "fixmath/VInt.h"
#include "fixmath/VInt3.h"

struct VMatrix4x4 {
    std::int32_t m00 = 0, m01 = 0, m02 = 0, m03 = 0;
    std::int32_t m10 = 0, m11 = 0, m12 = 0, m13 = 0;
    std::int32_t m20 = 0, m21 = 0, m22 = 0, m23 = 0;
    std::int32_t m30 = 0, m31 = 0, m32 = 0, m33 = 0;

    static constexpr std::int32_t N = 4;
    static const VMatrix4x4 identity;  ///< 1000 on the diagonal
    static const VMatrix4x4 zero;

    using Array16 = std::array<VInt, 16>;
    using Array4 = std::array<VInt, 4>;
    using Permutation = std::array<std::int32_t, 4>;

    constexpr VMatrix4x4() = default;
    /// Sixteen values in row-major order.
    constexpr VMatrix4x4(std::int32_t a00, std::int32_t a01, std::int32_t a02, std::int32_t a03,
                         std::int32_t a10, std::int32_t a11, std::int32_t a12, std::int32_t a13,
                         std::int32_t a20, std::int32_t a21, std::int32_t a22, std::int32_t a23,
                         std::int32_t a30, std::int32_t a31, std::int32_t a32, std::int32_t a33)
        : m00(a00),
          m01(a01),
          m02(a02),
          m03(a03),
          m10(a10),
          m11(a11),
          m12(a12),
          m13(a13),
          m20(a20),
          m21(a21),
          m22(a22),
          m23(a23),
          m30(a30),
          m31(a31),
          m32(a32),
          m33(a33) {}

    /// Stores an element; a row or column outside 0..3 changes nothing.
    void Set(std::int32_t row, std::int32_t column, std::int32_t value);
    /// An element; 0 for a row or column outside 0..3.
    std::int32_t Get(std::int32_t row, std::int32_t column) const;

    /// C[i][j] = sum over k of the VInt products A[i][k] × B[k][j], each rounded by itself, added in int32.
    static Array16 mul(const Array16& a, const Array16& b);
    /// LUP decomposition of A in place into L, U and the row permutation P; a singular matrix logs a warning
    /// and leaves L and U unfilled.
    static void LUP_Descomposition(Array16& a, Array16& l, Array16& u, Permutation& p);
    /// Solves A·x = b from the factors.
    static Array4 LUP_Solve(const Array16& l, const Array16& u, const Permutation& p, const Array4& b);
    /// The inverse of A, column by column from its LUP factors; A is left unchanged.
    static Array16 LUP_solve_inverse(const Array16& a);
    /// Transposes the flat m × n array in place by following its index cycles; nothing happens unless m and n
    /// are positive and the array holds m·n values.
    static void transpose(std::span<VInt> array, std::int32_t m, std::int32_t n);
    /// Rotates the index cycle that starts at i (used by transpose).
    static void movedata(std::span<VInt> array, std::int32_t i, std::int32_t m, std::int32_t n);
    /// (i mod n)·m + i div n.
    static constexpr std::int32_t getNext(std::int32_t i, std::int32_t m, std::int32_t n) {
        return (i % n) * m + i / n;
    }
    /// (i mod m)·n + i div m.
    static constexpr std::int32_t getPre(std::int32_t i, std::int32_t m, std::int32_t n) {
        return (i % m) * n + i / m;
    }

    friend constexpr bool operator==(const VMatrix4x4& a, const VMatrix4x4& b) = default;
};

inline constexpr VMatrix4x4 VMatrix4x4::identity{1000, 0, 0, 0, 0, 1000, 0, 0, 0, 0, 1000, 0, 0, 0, 0, 1000};
inline constexpr VMatrix4x4 VMatrix4x4::zero{};

/// Element (r, c) = Divide(Σ lhs[r][k]·rhs[k][c], 1000), one rounding per element.
VMatrix4x4 operator*(const VMatrix4x4& lhs, const VMatrix4x4& rhs);
/// The point taken as (x, y, z, 1000) through rows 0 to 2, each rounded by Divide(…, 1000).
VInt3 operator*(const VMatrix4x4& m, const VInt3& point);
