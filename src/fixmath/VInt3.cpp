/*
 * Converts millimetre vectors to and from metre floats and text, and works out lengths, angles,
 * directions and blends in integers. Floats appear only in the Float3 constructor and vec3.
 * Lengths start from a saturating 64-bit sum of squares whose integer root is taken, and scaled
 * components are rounded back to 32 bits through Rounding. Normalize, normalized and both RotateY
 * overloads end in NormalizeTo; normalized and RotateY leave the source vector alone, while the
 * others overwrite it.
 */
#include "fixmath/VInt3.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include "fixmath/IntMath.h"
#include "fixmath/Saturating.h"
#include "platform/core/Debug.h"

namespace {

// Widening the product to double lets it be compared exactly with the int32 limits, as float
// cannot hold 2147483647. The checks must precede the cast, because converting NaN or an
// out-of-range value to an integer is undefined. 1.2345 gives 1234 and -1.2345 gives -1234.
std::int32_t TruncateToMillimetres(float metres) {
    const double scaled = static_cast<double>(metres * VInt3::FloatPrecision);
    if (std::isnan(scaled)) {
        return 0;
    }
    if (scaled >= 2147483647.0) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (scaled <= -2147483648.0) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(scaled);
}

/// A decimal int32 with optional surrounding blanks and sign, as the table texts write them.
bool ParseInt32(std::string_view text, std::int32_t& out) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    // from_chars accepts a leading minus but not a plus, so the plus is dropped first.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return false;
    }
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // Requiring the whole text to be consumed rejects input such as "12a", which from_chars alone
    // would read as 12.
    return ec == std::errc() && ptr == text.data() + text.size();
}

}  // namespace

VInt3::VInt3(const Float3& f)
    : x(TruncateToMillimetres(f.x)), y(TruncateToMillimetres(f.y)), z(TruncateToMillimetres(f.z)) {}

// A float holds whole numbers exactly up to 16777216, so coordinates beyond about 16.8 km lose
// single millimetres here.
Float3 VInt3::vec3() const {
    return Float3{static_cast<float>(x) * PrecisionFactor, static_cast<float>(y) * PrecisionFactor,
                  static_cast<float>(z) * PrecisionFactor};
}

VInt VInt3::magnitude() const {
    const std::int64_t sum = Saturate::SquareSum(x, y, z);
    // The factor 100 under the root yields tenths of a millimetre for the rounding below: (1, 1,
    // 1) gives root(300) = 17, then 2.
    const std::int32_t root = IntMath::Sqrt(Saturate::Scale(100, sum));
    // The 64-bit rounding equals the 32-bit one wherever that does not overflow, and the saturated root
    // (int32 maximum) still rounds up instead of wrapping.
    return VInt(Rounding::Divide64To32(root, 10));
}

std::int32_t VInt3::magnitude2D() const {
    return IntMath::Sqrt(sqrMagnitudeLong2D());
}

VInt3 VInt3::abs() const {
    return VInt3(IntMath::Abs(x), IntMath::Abs(y), IntMath::Abs(z));
}

// Takes the root of the plain sum, without the extra digit magnitude uses, so it can differ from
// (a - b).magnitude() by a millimetre.
VInt VInt3::Distance(const VInt3& a, const VInt3& b) {
    return VInt(IntMath::Sqrt(
        Saturate::SquareSum(Wrap::Sub32(a.x, b.x), Wrap::Sub32(a.y, b.y), Wrap::Sub32(a.z, b.z))));
}

VInt VInt3::Distance2D(const VInt3& a, const VInt3& b) {
    return VInt(IntMath::Sqrt(a.XZSqrMagnitude(b)));
}

VFactor VInt3::AngleInt(const VInt3& lhs, const VInt3& rhs) {
    const VInt lengths = lhs.magnitude() * rhs.magnitude();
    return IntMath::acos(Dot(lhs, rhs), lengths.i);
}

VInt3 VInt3::normalized() const {
    VInt3 copy = *this;
    return copy.NormalizeTo(1000);
}

VInt3 VInt3::Normalize() {
    return NormalizeTo(1000);
}

VInt3 VInt3::NormalizeTo(std::int32_t m) {
    const std::int64_t sum = Saturate::SquareSum(x, y, z);
    // A zero vector has no direction, and its root would be a zero divisor below.
    if (sum == 0) {
        return *this;
    }
    const std::int32_t root = IntMath::Sqrt(sum);
    // The product is widened first so that it cannot overflow. With m = 1000, (3000, 0, 4000) has
    // root 5000 and becomes (600, 0, 800).
    x = Rounding::Divide64To32(static_cast<std::int64_t>(x) * m, root);
    y = Rounding::Divide64To32(static_cast<std::int64_t>(y) * m, root);
    z = Rounding::Divide64To32(static_cast<std::int64_t>(z) * m, root);
    return *this;
}

VInt3 VInt3::Normal2D() {
    const std::int64_t sum = sqrMagnitudeLong2D();
    if (sum == 0) {
        return *this;
    }
    const std::int32_t root = IntMath::Sqrt(sum);
    x = Rounding::Divide64To32(static_cast<std::int64_t>(x) * 1000, root);
    y = 0;
    z = Rounding::Divide64To32(static_cast<std::int64_t>(z) * 1000, root);
    return *this;
}

VInt3 VInt3::RotateY(const VFactor& radians) const {
    VFactor s;
    VFactor c;
    IntMath::sincos(s, c, radians);
    // Sine and cosine are brought to the common denominator d, a being the cosine's numerator and
    // b the sine's, so each component is divided only once. A positive quarter turn takes forward
    // to right.
    const std::int64_t a = Wrap::Mul64(s.den, c.nom);
    const std::int64_t b = Wrap::Mul64(s.nom, c.den);
    const std::int64_t d = Wrap::Mul64(c.den, s.den);
    const std::int32_t turnedX = Rounding::Divide64To32(Wrap::Add64(Wrap::Mul64(a, x), Wrap::Mul64(b, z)), d);
    const std::int32_t turnedZ = Rounding::Divide64To32(Wrap::Sub64(Wrap::Mul64(a, z), Wrap::Mul64(b, x)), d);
    return VInt3(turnedX, 0, turnedZ).NormalizeTo(1000);
}

VInt3 VInt3::RotateY(std::int32_t degrees) const {
    // Degrees × 3.1416 / 180 as a whole fraction: 90 gives 2827440 / 1800000 = 1.5708. The
    // numerator wraps beyond 68356 degrees either way.
    return RotateY(VFactor(Wrap::Mul32(degrees, 31416), 1800000));
}

VInt3 VInt3::Lerp(const VInt3& a, const VInt3& b, const VFactor& f) {
    // The fraction is not clamped, so values outside 0 to 1 extrapolate. From 1000 to 2000 with
    // 1/4 gives 1250.
    const auto step = [&f](std::int32_t from, std::int32_t to) {
        return Wrap::Add32(from, Rounding::Divide64To32(Wrap::Mul64(Wrap::Sub32(to, from), f.nom), f.den));
    };
    return VInt3(step(a.x, b.x), step(a.y, b.y), step(a.z, b.z));
}

VInt3 VInt3::Lerp(const VInt3& a, const VInt3& b, std::int32_t nom, std::int32_t den) {
    const auto step = [nom, den](std::int32_t from, std::int32_t to) {
        // The product must fit 32 bits: with nom = 1000, a difference above 2147483 mm wraps. The
        // VFactor overload multiplies in 64 bits.
        return Wrap::Add32(from, Rounding::Divide32(Wrap::Mul32(Wrap::Sub32(to, from), nom), den));
    };
    return VInt3(step(a.x, b.x), step(a.y, b.y), step(a.z, b.z));
}

std::string VInt3::ToString() const {
    return "( " + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(z) + ")";
}

bool VInt3::DeSerialize(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t bar = text.find('|', start);
        // The piece after the last bar is stored even when empty, so "1|2|" has three parts and
        // fails in parsing, with a log, while "1|2" fails the count silently.
        parts.push_back(
            text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        if (bar == std::string_view::npos) {
            break;
        }
        start = bar + 1;
    }
    if (parts.size() != 3) {
        return false;
    }
    // Parsed aside first, so a bad third part cannot leave x and y already changed.
    std::int32_t values[3];
    for (int k = 0; k < 3; ++k) {
        if (!ParseInt32(parts[static_cast<std::size_t>(k)], values[k])) {
            Engine::Debug::LogError("VInt3 text is not three integers: " + std::string(text));
            return false;
        }
    }
    x = values[0];
    y = values[1];
    z = values[2];
    return true;
}
