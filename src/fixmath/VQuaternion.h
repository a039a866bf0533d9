#pragma once
/// A rotation as four int32 in thousandths; a unit quaternion has w² + x² + y² + z² = 1000000.
#include <cstdint>
#include <string>

#include "fixmath/ByteStreamConcepts.h"
#include "fixmath/VFactor.h"
#include "fixmath/VInt.h"
#include "fixmath/VInt3.h"

namespace BattleDll {

struct VQuaternion {
    std::int32_t w = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t z = 0;

    static const VQuaternion zero;      ///< (0, 0, 0, 0)
    static const VQuaternion identity;  ///< w 1000

    constexpr VQuaternion() = default;
    /// Components in the order x, y, z, w.
    constexpr VQuaternion(std::int32_t x_, std::int32_t y_, std::int32_t z_, std::int32_t w_)
        : w(w_), x(x_), y(y_), z(z_) {}
    /// Rotation from three angles in radians; components truncated toward zero.
    VQuaternion(const VFactor& x_fPitch, const VFactor& y_fYaw, const VFactor& z_fRoll);
    /// Rotation by the angle in radians about an axis of length 1000; components rounded.
    VQuaternion(const VFactor& angle, const VInt3& axis);

    /// The same as the axis-angle constructor.
    static VQuaternion AngleAxis(const VFactor& angle, const VInt3& axis) { return VQuaternion(angle, axis); }
    /// Has no effect: the angle and axis are left as they are.
    void ToAngleAxis(VInt& angle, VInt3& axis) const;
    /// The conjugate scaled by 1000000 / squared length; zero for a squared length below 1.
    static VQuaternion Inverse(const VQuaternion& r);

    /// "( x, y, z, w)".
    std::string ToString() const;
    /// x, y, z, w as four little-endian int32 (w last).
    template <Int32Writer Writer>
    void Serialize(Writer& writer) const {
        writer.WriteInt32(x);
        writer.WriteInt32(y);
        writer.WriteInt32(z);
        writer.WriteInt32(w);
    }
    template <Int32Reader Reader>
    void DeSerialize(Reader& reader) {
        x = reader.ReadInt32();
        y = reader.ReadInt32();
        z = reader.ReadInt32();
        w = reader.ReadInt32();
    }

    friend constexpr bool operator==(const VQuaternion& a, const VQuaternion& b) = default;
};

inline constexpr VQuaternion VQuaternion::zero{0, 0, 0, 0};
inline constexpr VQuaternion VQuaternion::identity{0, 0, 0, 1000};

/// Hamilton product, each component Divide(sum, 1000).
VQuaternion operator*(const VQuaternion& l, const VQuaternion& r);

}  // namespace BattleDll
