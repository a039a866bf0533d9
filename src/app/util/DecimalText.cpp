/*
 * Turns floating values into decimal text with std::to_chars. FormatFixed writes the exact binary
 * value out in full, cuts it at the wanted length and rounds the text itself, with IncrementDigits
 * doing the carry, so no second binary rounding creeps in. FormatGeneral leaves the rounding to
 * the library and only changes the exponent letter.
 */
#include "app/util/DecimalText.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace ZEL {

namespace {

/// Adds one to the last digit of the digit run, carrying to the left; returns true on overflow.
bool IncrementDigits(std::string& digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it == '.')
            continue;
        if (*it == '9') {
            *it = '0';
            continue;
        }
        ++*it;
        return false;
    }
    // The carry left the first digit, so the run now holds only zeros and the caller must put a 1
    // in front: 9.99 at one decimal is cut to "9.9", becomes "0.0" here and ends as "10.0".
    return true;
}

}  // namespace

std::string FormatFixed(double value, int decimals) {
    // Infinities and NaN have no point to cut at, so they leave early with the library's own text.
    if (!std::isfinite(value)) {
        std::vector<char> buffer(64);
        auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
        return std::string(buffer.data(), result.ptr);
    }
    if (decimals < 0)
        decimals = 0;
    // The exact decimal expansion of a double needs at most 1074 fraction digits and 309 integer digits.
    const int exactDigits = 1100;
    std::vector<char> buffer(exactDigits + 400);
    const bool negative = value < 0;
    const double magnitude = std::fabs(value);
    auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                std::chars_format::fixed, exactDigits);
    std::string exact(buffer.data(), result.ptr);
    const auto point = exact.find('.');
    std::string kept = exact.substr(0, point + (decimals > 0 ? decimals + 1 : 0));
    const std::string rest = exact.substr(point + 1 + decimals);
    // The first dropped digit settles the rounding, as anything from 5 up is at least half: 0.125
    // at two decimals keeps "0.12", drops "5000..." and gives "0.13". The sign is added later, so
    // negative values round away from zero too.
    if (!rest.empty() && rest[0] >= '5') {
        if (IncrementDigits(kept))
            kept.insert(kept.begin(), '1');
    }
    if (negative)
        kept.insert(kept.begin(), '-');
    return kept;
}

std::string FormatGeneral(float value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 7);
    std::string text(buffer, result.ptr);
    for (char& c : text) {
        if (c == 'e')
            c = 'E';
    }
    return text;
}

}  // namespace ZEL
