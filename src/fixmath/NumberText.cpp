/*
 * Turns floats and 32-bit integers into display text. FormatSingle settles NaN and the infinities
 * by hand and leaves other values to std::to_chars. FormatInteger parses a letter with an optional
 * precision, builds the digits of the magnitude and puts the sign on last, except for hexadecimal,
 * which returns on its own.
 */
#include "fixmath/NumberText.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <system_error>

namespace NumberText {

std::string FormatSingle(float value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    // Seven significant digits, trailing zeros dropped, scientific from 1E+07 and below 1E-05.
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 7);
    // to_chars writes no terminating zero, so end has to bound the text.
    std::string text(buffer, end);
    for (char& c : text) {
        if (c == 'e') {
            c = 'E';
        }
    }
    return text;
}

namespace {

std::string GroupThousands(std::string digits) {
    // Inserting from the right leaves the positions still to come valid: 1234567 becomes 1234,567,
    // then 1,234,567.
    for (int pos = static_cast<int>(digits.size()) - 3; pos > 0; pos -= 3) {
        digits.insert(static_cast<std::size_t>(pos), 1, ',');
    }
    return digits;
}

}  // namespace

// On false, out keeps its previous content.
bool FormatInteger(std::int32_t value, const std::string& format, std::string& out) {
    if (format.empty() || format == "G" || format == "g") {
        out = std::to_string(value);
        return true;
    }
    const char kind = format[0];
    int precision = -1;
    if (format.size() > 1) {
        const char* first = format.data() + 1;
        const char* last = format.data() + format.size();
        auto [ptr, ec] = std::from_chars(first, last, precision);
        // from_chars accepts a minus sign and stops at the first non-digit, so D-1 and D2x have to
        // be refused here.
        if (ec != std::errc() || ptr != last || precision < 0 || precision > 99) {
            return false;
        }
    }
    const bool negative = value < 0;
    // Widened before the negation because 2147483648, the magnitude of the lowest int32, does not
    // fit in int32.
    const std::int64_t magnitude = negative ? -static_cast<std::int64_t>(value) : value;
    std::string digits = std::to_string(magnitude);
    switch (kind) {
        case 'D':
        case 'd':
            // The width counts digits without the sign, so -5 with D3 gives -005.
            if (precision > static_cast<int>(digits.size())) {
                digits.insert(0, static_cast<std::size_t>(precision) - digits.size(), '0');
            }
            break;
        case 'F':
        case 'f':
        case 'N':
        case 'n': {
            if (kind == 'N' || kind == 'n') {
                // Grouped before the decimals and the sign are added, since the groups are counted
                // from the end of the string.
                digits = GroupThousands(digits);
            }
            const int decimals = precision < 0 ? 2 : precision;
            if (decimals > 0) {
                digits += '.';
                digits.append(static_cast<std::size_t>(decimals), '0');
            }
            break;
        }
        case 'X':
        case 'x': {
            char buffer[16];
            // Negative values show their two's complement bits: -1 gives FFFFFFFF under X.
            auto [end, ec] =
                std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::uint32_t>(value), 16);
            std::string hex(buffer, end);
            if (kind == 'X') {
                for (char& c : hex) {
                    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                }
            }
            if (precision > static_cast<int>(hex.size())) {
                hex.insert(0, static_cast<std::size_t>(precision) - hex.size(), '0');
            }
            out = hex;
            return true;
        }
        default:
            return false;
    }
    if (negative) {
        digits.insert(digits.begin(), '-');
    }
    out = digits;
    return true;
}

}  // namespace NumberText
