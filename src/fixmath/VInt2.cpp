/*
 * Gives VInt2 its conversions, length, direction, clamping and quarter turns in integer
 * arithmetic. Squared lengths are held in 64 bits and go through IntMath::Sqrt, and the components
 * are then rescaled by the rounding division.
 */
#include "fixmath/VInt2.h"

#include "fixmath/IntMath.h"
#include "fixmath/VInt3.h"

VInt2 VInt2::FromInt3XZ(const VInt3& o) {
    return VInt2(o.x, o.z);
}

// The second component becomes z and the height is 0, so a trip through VInt2 loses the original
// y.
VInt3 VInt2::ToInt3XZ(const VInt2& o) {
    return VInt3(o.x, 0, o.y);
}

// Any other index leaves the vector unchanged.
void VInt2::Set(int index, std::int32_t value) {
    if (index == 0) {
        x = value;
    } else if (index == 1) {
        y = value;
    }
}

std::int32_t VInt2::magnitude() const {
    return IntMath::Sqrt(sqrMagnitudeLong());
}

void VInt2::Normalize() {
    // A hundredfold working scale keeps two more digits through the truncated root.
    const std::int32_t scaledX = Wrap::Mul32(x, 100);
    const std::int32_t scaledY = Wrap::Mul32(y, 100);
    const std::int64_t sum = VInt2(scaledX, scaledY).sqrMagnitudeLong();
    // A zero vector stays as it is, which also keeps a zero root out of the divisions.
    if (sum == 0) {
        return;
    }
    const std::int32_t root = IntMath::Sqrt(sum);
    // The result has length 1000: (3, 4) is scaled to (300, 400), the root is 500, and the vector
    // becomes (600, 800).
    x = Rounding::Divide64To32(static_cast<std::int64_t>(scaledX) * 1000, root);
    y = Rounding::Divide64To32(static_cast<std::int64_t>(scaledY) * 1000, root);
}

VInt2 VInt2::normalized() const {
    VInt2 copy = *this;
    copy.Normalize();
    return copy;
}

VInt2 VInt2::ClampMagnitude(VInt2 v, std::int32_t maxLength) {
    const std::int64_t limit = static_cast<std::int64_t>(maxLength) * maxLength;
    if (v.sqrMagnitudeLong() <= limit) {
        return v;
    }
    const std::int32_t root = IntMath::Sqrt(v.sqrMagnitudeLong());
    // (300, 400) with maxLength 100 has root 500 and becomes (60, 80).
    return VInt2(Rounding::Divide32(Wrap::Mul32(v.x, maxLength), root),
                 Rounding::Divide32(Wrap::Mul32(v.y, maxLength), root));
}

VInt2 VInt2::Rotate(VInt2 v, std::int32_t r) {
    // A negative count turns the other way: -1 is three quarter turns.
    const std::int32_t turns = ((r % 4) + 4) % 4;
    // Each turn count selects four entries of Rotations, used as a 2×2 matrix by rows; an r of -1
    // gives turns 3 and base 12.
    const std::size_t base = 4 * static_cast<std::size_t>(turns);
    return VInt2(Wrap::Add32(Wrap::Mul32(Rotations[base], v.x), Wrap::Mul32(Rotations[base + 1], v.y)),
                 Wrap::Add32(Wrap::Mul32(Rotations[base + 2], v.x), Wrap::Mul32(Rotations[base + 3], v.y)));
}

std::string VInt2::ToString() const {
    std::string text = "(";
    text += std::to_string(x);
    text += ", ";
    text += std::to_string(y);
    text += ")";
    return text;
}
