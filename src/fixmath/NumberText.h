#pragma once
/// Text forms of numbers for display and logs; nothing of the simulation reads them back.
#include <cstdint>
#include <string>

namespace NumberText {

/// A single-precision value in the general number format: seven significant digits without trailing zeros,
/// scientific ("1.5E+07") from 1E+07 up and below 1E-05.
std::string FormatSingle(float value);

/// An integer formatted by a numeric format: "" or "G" plain, "D<n>" zero-padded to n digits, "F<n>" with n
/// decimals, "N<n>" with group separators and n decimals, "X<n>" upper-case hexadecimal. False for other
/// formats.
bool FormatInteger(std::int32_t value, const std::string& format, std::string& out);

}  // namespace NumberText
