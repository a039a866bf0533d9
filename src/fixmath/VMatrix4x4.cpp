/*
 * Multiplies 4 × 4 matrices and points held in named elements, and multiplies, inverts and
 * transposes matrices held as flat VInt arrays. The operators sum in 64 bits and round once per
 * result, whereas the flat routines round at each VInt operation. For an inverse,
 * LUP_solve_inverse has a copy decomposed, solves for one unit vector at a time and transposes the
 * collected solutions. No state is kept between calls; the factors and the permutation travel
 * through the caller's arrays.
 */
#include "fixmath/VMatrix4x4.h"

#include <limits>
#include <utility>

#include "fixmath/IntMath.h"
#include "platform/core/Debug.h"

namespace {

// The text says that the matrix is singular and its inverse cannot be computed.
constexpr const char* kSingularWarning = "矩阵奇异，无法计算逆";

// Maps row * 4 + column to a member, so the order must stay row-major. The elements are separate
// members, and stepping a pointer from one to the next would not be valid C++.
constexpr std::int32_t VMatrix4x4::*kElements[16] = {
    &VMatrix4x4::m00, &VMatrix4x4::m01, &VMatrix4x4::m02, &VMatrix4x4::m03,
    &VMatrix4x4::m10, &VMatrix4x4::m11, &VMatrix4x4::m12, &VMatrix4x4::m13,
    &VMatrix4x4::m20, &VMatrix4x4::m21, &VMatrix4x4::m22, &VMatrix4x4::m23,
    &VMatrix4x4::m30, &VMatrix4x4::m31, &VMatrix4x4::m32, &VMatrix4x4::m33};

// Does no range check: Set and Get test the indices first, and the product loops stay within 0 to
// 3.
std::int32_t& Element(VMatrix4x4& m, std::int32_t row, std::int32_t column) {
    return m.*kElements[row * 4 + column];
}

std::int32_t Element(const VMatrix4x4& m, std::int32_t row, std::int32_t column) {
    return m.*kElements[row * 4 + column];
}

bool InRange(std::int32_t index) {
    return index >= 0 && index < 4;
}

VInt& At(VMatrix4x4::Array16& a, int row, int column) {
    return a[static_cast<std::size_t>(row * 4 + column)];
}
VInt At(const VMatrix4x4::Array16& a, int row, int column) {
    return a[static_cast<std::size_t>(row * 4 + column)];
}

}  // namespace

void VMatrix4x4::Set(std::int32_t row, std::int32_t column, std::int32_t value) {
    if (InRange(row) && InRange(column)) {
        Element(*this, row, column) = value;
    }
}

std::int32_t VMatrix4x4::Get(std::int32_t row, std::int32_t column) const {
    return InRange(row) && InRange(column) ? Element(*this, row, column) : 0;
}

VMatrix4x4 operator*(const VMatrix4x4& lhs, const VMatrix4x4& rhs) {
    VMatrix4x4 result;
    for (std::int32_t r = 0; r < 4; ++r) {
        for (std::int32_t c = 0; c < 4; ++c) {
            // Rounding waits until all four products are added. Two products of 300400 make 600800
            // and give 601; rounded one by one they would give 600.
            std::int64_t sum = 0;
            for (std::int32_t k = 0; k < 4; ++k) {
                sum = Wrap::Add64(sum, static_cast<std::int64_t>(Element(lhs, r, k)) * Element(rhs, k, c));
            }
            result.Set(r, c, Rounding::Divide64To32(sum, 1000));
        }
    }
    return result;
}

VInt3 operator*(const VMatrix4x4& m, const VInt3& point) {
    const auto row = [&point](std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
        std::int64_t sum = static_cast<std::int64_t>(a) * point.x;
        sum = Wrap::Add64(sum, static_cast<std::int64_t>(b) * point.y);
        sum = Wrap::Add64(sum, static_cast<std::int64_t>(c) * point.z);
        // The translation is multiplied by 1000 to cancel the division below, so it is added in
        // whole millimetres. A row 0, 0, 1000, 5 takes z = 2000 to 2005.
        sum = Wrap::Add64(sum, static_cast<std::int64_t>(d) * 1000);
        return Rounding::Divide64To32(sum, 1000);
    };
    return VInt3(row(m.m00, m.m01, m.m02, m.m03), row(m.m10, m.m11, m.m12, m.m13),
                 row(m.m20, m.m21, m.m22, m.m23));
}

VMatrix4x4::Array16 VMatrix4x4::mul(const Array16& a, const Array16& b) {
    Array16 c{};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            VInt sum = 0;
            for (int k = 0; k < 4; ++k) {
                sum = sum + At(a, i, k) * At(b, k, j);
            }
            At(c, i, j) = sum;
        }
    }
    return c;
}

void VMatrix4x4::LUP_Descomposition(Array16& a, Array16& l, Array16& u, Permutation& p) {
    for (int i = 0; i < 4; ++i) {
        // p[i] names the original row now standing at position i; it starts as the identity and
        // follows each row swap.
        p[static_cast<std::size_t>(i)] = i;
    }
    // The last column has no rows below it to eliminate, so three passes are enough.
    for (int i = 0; i < 3; ++i) {
        int pivotRow = i;
        std::int32_t largest = 0;
        for (int k = i; k < 4; ++k) {
            // Taking the largest element as pivot keeps the factors at or below one in magnitude,
            // which limits the growth of rounding errors. On a tie the upper row stays.
            const std::int32_t magnitude = IntMath::Abs(At(a, k, i).i);
            if (magnitude > largest) {
                largest = magnitude;
                pivotRow = k;
            }
        }
        if (largest == 0) {
            Engine::Debug::LogWarning(kSingularWarning);
            return;
        }
        std::swap(p[static_cast<std::size_t>(i)], p[static_cast<std::size_t>(pivotRow)]);
        // Whole rows are swapped, including the factors already stored left of column i, so that L
        // stays in step with the permutation.
        for (int column = 0; column < 4; ++column) {
            std::swap(At(a, i, column), At(a, pivotRow, column));
        }
        const VInt pivot = At(a, i, i);
        for (int j = i + 1; j < 4; ++j) {
            const VInt factor = At(a, j, i) / pivot;
            // The factor takes the place of the element it eliminates, so the array holds L below
            // the diagonal and U elsewhere. With pivot 2 and element 1 the factor is 0.5, and a 3
            // under a 4 becomes 3 - 4 × 0.5 = 1.
            At(a, j, i) = factor;
            for (int k = i + 1; k < 4; ++k) {
                At(a, j, k) = At(a, j, k) - At(a, i, k) * factor;
            }
        }
    }
    // Unpacks the two factors. Cells of L above the diagonal and of U below it are not written,
    // and LUP_Solve does not read them.
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < i; ++j) {
            At(l, i, j) = At(a, i, j);
        }
        At(l, i, i) = VInt::one;
        for (int k = i; k < 4; ++k) {
            At(u, i, k) = At(a, i, k);
        }
    }
}

VMatrix4x4::Array4 VMatrix4x4::LUP_Solve(const Array16& l, const Array16& u, const Permutation& p,
                                         const Array4& b) {
    Array4 y{};
    for (int i = 0; i < 4; ++i) {
        // Forward substitution for L·y = P·b, taking b in pivot order: with p[0] = 2, y[0] starts
        // from b[2]. L has ones on its diagonal, so no division is needed.
        y[static_cast<std::size_t>(i)] = b.at(static_cast<std::size_t>(p[static_cast<std::size_t>(i)]));
        for (int j = 0; j < i; ++j) {
            y[static_cast<std::size_t>(i)] =
                y[static_cast<std::size_t>(i)] - At(l, i, j) * y[static_cast<std::size_t>(j)];
        }
    }
    Array4 x{};
    // Back substitution for U·x = y runs from the last row up, because x[i] needs every x[j] with
    // j > i.
    for (int i = 3; i >= 0; --i) {
        VInt value = y[static_cast<std::size_t>(i)];
        for (int j = 3; j > i; --j) {
            value = value - At(u, i, j) * x[static_cast<std::size_t>(j)];
        }
        x[static_cast<std::size_t>(i)] = value / At(u, i, i);
    }
    return x;
}

VMatrix4x4::Array16 VMatrix4x4::LUP_solve_inverse(const Array16& a) {
    Array16 inverse{};
    for (int i = 0; i < 4; ++i) {
        // The decomposition overwrites its input, so each pass starts from a fresh copy of a.
        Array16 work = a;
        Array16 l{};
        Array16 u{};
        Permutation p{};
        LUP_Descomposition(work, l, u, p);
        Array4 unit{};
        unit[static_cast<std::size_t>(i)] = VInt::one;
        const Array4 column = LUP_Solve(l, u, p, unit);
        for (int k = 0; k < 4; ++k) {
            // Solution i is column i of the inverse but is stored as row i; the transposition
            // after the loop puts it right.
            inverse[static_cast<std::size_t>(4 * i + k)] = column[static_cast<std::size_t>(k)];
        }
    }
    transpose(inverse, 4, 4);
    return inverse;
}

// Walks the cycle backwards, pulling into each cell the value that belongs there; the saved first
// value fills the last cell. For 2 × 3 and i = 1, cells 1, 3 and 4 take the values of 3, 4 and 2,
// and cell 2 gets the saved one. The indices are not checked here but in transpose.
void VMatrix4x4::movedata(std::span<VInt> array, std::int32_t i, std::int32_t m, std::int32_t n) {
    const VInt saved = array[static_cast<std::size_t>(i)];
    std::int32_t current = i;
    while (getPre(current, m, n) != i) {
        const std::int32_t previous = getPre(current, m, n);
        array[static_cast<std::size_t>(current)] = array[static_cast<std::size_t>(previous)];
        current = previous;
    }
    array[static_cast<std::size_t>(current)] = saved;
}

void VMatrix4x4::transpose(std::span<VInt> array, std::int32_t m, std::int32_t n) {
    // With positive sizes whose product fits the array, every index of the cycles stays below m·n, so the
    // index arithmetic cannot overflow and every cycle returns to its start.
    if (m <= 0 || n <= 0) {
        return;
    }
    const std::int64_t cells = static_cast<std::int64_t>(m) * n;
    if (cells > std::numeric_limits<std::int32_t>::max() || static_cast<std::size_t>(cells) > array.size()) {
        return;
    }
    const auto count = static_cast<std::int32_t>(cells);
    for (std::int32_t i = 0; i < count; ++i) {
        // Each cycle must be rotated exactly once, so only its smallest index starts it. For 2 ×
        // 3, i = 1 runs 2, 4, 3, 1 and moves; i = 2 runs 4, 3, 1, drops below its start and is
        // skipped, as that cycle is already done.
        std::int32_t next = getNext(i, m, n);
        while (next > i) {
            next = getNext(next, m, n);
        }
        if (next == i) {
            movedata(array, i, m, n);
        }
    }
}
