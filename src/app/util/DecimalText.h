#pragma once
/// Decimal texts of floating values the way the UI shows them: fixed decimals with halves away from zero,
/// and the seven-digit general text of single-precision values.
#include <string>

namespace ZEL {

/// Fixed-point text of value with exactly decimals digits after the point (none and no point for 0);
/// the exact binary value is rounded, a tie going away from zero.
std::string FormatFixed(double value, int decimals);

/// General text of a float with at most seven significant digits ("1.2", "2", "0.33", "1E+07").
std::string FormatGeneral(float value);

}  // namespace ZEL
