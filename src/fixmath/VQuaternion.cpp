/*
 * Builds, multiplies and inverts rotations in integer arithmetic. Both angle constructors halve
 * the angle first, because a quaternion holds the sine and cosine of half the turn, and then scale
 * the result to thousandths. Products and inverses bring their results back to that scale.
 * GetQuaternion turns a direction into three signed angles and passes them to the three-angle
 * constructor.
 */
#include "fixmath/VQuaternion.h"

#include "fixmath/IntMath.h"

namespace BattleDll {

namespace {

/// The angle halved by doubling its denominator.
VFactor Half(const VFactor& angle) {
    return VFactor(angle.nom, Wrap::Mul64(angle.den, 2));
}

/// A triple-product sum over 10^12 in thousandths, truncated toward zero.
std::int32_t Thousandths(const VFactor& value) {
    // Multiplying before dividing keeps the three digits: 0.7078 gives 707 and -0.7078 gives -707.
    return static_cast<std::int32_t>(Wrap::Div64(Wrap::Mul64(value.nom, 1000), value.den));
}

}  // namespace

VQuaternion::VQuaternion(const VFactor& x_fPitch, const VFactor& y_fYaw, const VFactor& z_fRoll) {
    const VFactor pitch = Half(x_fPitch);
    const VFactor yaw = Half(y_fYaw);
    const VFactor roll = Half(z_fRoll);
    const VFactor cP = IntMath::cos(pitch.nom, pitch.den);
    const VFactor sP = IntMath::sin(pitch.nom, pitch.den);
    const VFactor cY = IntMath::cos(yaw.nom, yaw.den);
    const VFactor sY = IntMath::sin(yaw.nom, yaw.den);
    const VFactor cR = IntMath::cos(roll.nom, roll.den);
    const VFactor sR = IntMath::sin(roll.nom, roll.den);
    // The sums equal a turn about x by z_fRoll, then about y by x_fPitch, then about z by y_fYaw.
    // With x_fPitch at half a turn and the others zero, y comes to about 1000 and the rest to
    // about 0.
    w = Thousandths(cR * cP * cY + sR * sP * sY);
    x = Thousandths(sR * cP * cY - cR * sP * sY);
    y = Thousandths(cR * sP * cY + sR * cP * sY);
    z = Thousandths(cR * cP * sY - sR * sP * cY);
}

VQuaternion::VQuaternion(const VFactor& angle, const VInt3& axis) {
    const VFactor half = Half(angle);
    VFactor s;
    VFactor c;
    IntMath::sincos(s, c, half);
    w = Rounding::Divide64To32(Wrap::Mul64(c.nom, 1000), c.den);
    x = Rounding::Divide64To32(Wrap::Mul64(s.nom, axis.x), s.den);
    y = Rounding::Divide64To32(Wrap::Mul64(s.nom, axis.y), s.den);
    z = Rounding::Divide64To32(Wrap::Mul64(s.nom, axis.z), s.den);
}

void VQuaternion::ToAngleAxis(VInt& /*angle*/, VInt3& /*axis*/) const {}

VQuaternion VQuaternion::Inverse(const VQuaternion& r) {
    const std::int32_t squared = Wrap::Add32(Wrap::Add32(Wrap::Mul32(r.w, r.w), Wrap::Mul32(r.x, r.x)),
                                             Wrap::Add32(Wrap::Mul32(r.y, r.y), Wrap::Mul32(r.z, r.z)));
    if (squared < 1) {
        return zero;
    }
    // With w 2000 and the rest zero, squared is 4000000 and w becomes 500; 2000 * 500 / 1000 then
    // gives the identity's 1000.
    const VFactor factor(1000000, squared);
    return VQuaternion(Wrap::Neg32(r.x) * factor, Wrap::Neg32(r.y) * factor, Wrap::Neg32(r.z) * factor,
                       r.w * factor);
}

VQuaternion operator*(const VQuaternion& l, const VQuaternion& r) {
    // Adds at full 64-bit width and divides once, so a component is rounded once and not per
    // product.
    const auto sum4 = [](std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t d) {
        return Rounding::Divide64To32(Wrap::Add64(Wrap::Add64(a, b), Wrap::Add64(c, d)), 1000);
    };
    using I = std::int64_t;
    VQuaternion q;
    q.w = sum4(I{l.w} * r.w, -(I{l.x} * r.x), -(I{l.y} * r.y), -(I{l.z} * r.z));
    q.x = sum4(I{l.w} * r.x, I{l.x} * r.w, I{l.y} * r.z, -(I{l.z} * r.y));
    q.y = sum4(I{l.w} * r.y, I{l.y} * r.w, I{l.z} * r.x, -(I{l.x} * r.z));
    q.z = sum4(I{l.w} * r.z, I{l.z} * r.w, I{l.x} * r.y, -(I{l.y} * r.x));
    return q;
}

std::string VQuaternion::ToString() const {
    return "( " + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(z) + ", " +
           std::to_string(w) + ")";
}

}  // namespace BattleDll

BattleDll::VQuaternion IntMath::GetQuaternion(const VInt3& forward) {
    const VInt3 n = forward.normalized();
    // acos gives only 0 to half a turn, so the side must come from a sign: a negative x makes the
    // yaw negative, and pitch and roll take theirs from z and y.
    VFactor yaw = acos(VInt3::Dot(VInt3::forward, VInt3(n.x, 0, n.z)), 1000);
    if (n.x < 0) {
        yaw.nom = -yaw.nom;
    }
    VFactor pitch = acos(VInt3::Dot(VInt3::up, VInt3(0, n.y, n.z)), 1000);
    if (n.z < 0) {
        pitch.nom = -pitch.nom;
    }
    VFactor roll = acos(VInt3::Dot(VInt3::right, VInt3(n.x, n.y, 0)), 1000);
    if (n.y < 0) {
        roll.nom = -roll.nom;
    }
    return BattleDll::VQuaternion(pitch, yaw, roll);
}
