/*
 * Turns a colour name or hex notation into a colour, trying the name table first and then the
 * digits after '#'. The output is written only once the whole text is accepted.
 */
#include "platform/core/ColorUtility.h"

#include <array>
#include <utility>

namespace Engine {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Names match exactly, so "Red" is not found. Keep the array size equal to the number of entries:
// a spare slot would have an empty name and match empty text.
constexpr std::array<std::pair<std::string_view, Color>, 10> kNames = {{
    {"red", Color::red()},
    {"green", Color::green()},
    {"blue", Color::blue()},
    {"white", Color::white()},
    {"black", Color::black()},
    {"yellow", Color{1.0f, 0.92f, 0.016f}},
    {"cyan", Color{0.0f, 1.0f, 1.0f}},
    {"magenta", Color{1.0f, 0.0f, 1.0f}},
    {"grey", Color{0.5f, 0.5f, 0.5f}},
    {"clear", Color::clear()},
}};

}  // namespace

bool ColorUtility::TryParseHtmlString(std::string_view html, Color& color) {
    for (const auto& [name, named] : kNames) {
        if (html == name) {
            color = named;
            return true;
        }
    }
    if (html.size() < 2 || html.front() != '#')
        return false;
    const std::string_view digits = html.substr(1);
    const size_t count = digits.size();
    if (count != 3 && count != 4 && count != 6 && count != 8)
        return false;
    const bool shortForm = count <= 4;
    const size_t channels = shortForm ? count : count / 2;
    // Alpha starts at 1, so the forms with three channels come out opaque.
    std::array<float, 4> value{0.0f, 0.0f, 0.0f, 1.0f};
    for (size_t i = 0; i < channels; ++i) {
        int byte = 0;
        if (shortForm) {
            const int d = HexDigit(digits[i]);
            if (d < 0)
                return false;
            // Multiplying by 17 doubles the digit: 8 becomes 136, the same as "88".
            byte = d * 17;
        } else {
            const int hi = HexDigit(digits[2 * i]);
            const int lo = HexDigit(digits[2 * i + 1]);
            if (hi < 0 || lo < 0)
                return false;
            // In "#FF8000" the second channel is 8 * 16 + 0 = 128, stored as about 0.502.
            byte = hi * 16 + lo;
        }
        value[i] = static_cast<float>(byte) / 255.0f;
    }
    color = {value[0], value[1], value[2], value[3]};
    return true;
}

}  // namespace Engine
