/*
 * Cuts table text into items and turns single items into numbers. SplitItems returns views into
 * the caller's text, so that text must outlive them. Each parser takes one item, trims it with
 * Trim, and returns an empty optional unless the whole remainder is a valid number.
 */
#include "app/tool/ListParsing.h"

#include <charconv>

namespace GameDll {

namespace {

std::string_view Trim(std::string_view text) {
    const auto isSpace = [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
    };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

// An empty text gives one empty item, and a trailing separator adds a last empty one: "1;2;"
// becomes "1", "2" and "".
std::vector<std::string_view> SplitItems(std::string_view text, char separator) {
    std::vector<std::string_view> items;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            items.push_back(text.substr(start));
            return items;
        }
        items.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

std::optional<int64_t> ParseInteger(std::string_view item, int64_t minimum, int64_t maximum) {
    item = Trim(item);
    bool negative = false;
    if (!item.empty() && (item.front() == '+' || item.front() == '-')) {
        negative = item.front() == '-';
        item.remove_prefix(1);
    }
    if (item.empty() || item.front() < '0' || item.front() > '9')
        return std::nullopt;
    uint64_t magnitude = 0;
    const auto result = std::from_chars(item.data(), item.data() + item.size(), magnitude);
    // Stopping before the end means trailing characters, so "12x" is refused rather than read as
    // 12.
    if (result.ec != std::errc{} || result.ptr != item.data() + item.size())
        return std::nullopt;
    if (negative) {
        // The limit is the size of minimum, computed without negating the lowest int64, which
        // would overflow: for -2147483648 it is 2147483647 + 1 = 2147483648.
        if (magnitude > static_cast<uint64_t>(-(minimum + 1)) + 1)
            return std::nullopt;
        // Taking 1 off before the cast lets a magnitude of 2^63 become the lowest int64 without
        // overflow. Zero is handled apart because 0 - 1 would wrap.
        return magnitude == 0 ? 0 : -static_cast<int64_t>(magnitude - 1) - 1;
    }
    if (magnitude > static_cast<uint64_t>(maximum))
        return std::nullopt;
    return static_cast<int64_t>(magnitude);
}

std::optional<float> ParseFloat(std::string_view item) {
    item = Trim(item);
    if (!item.empty() && item.front() == '+')
        item.remove_prefix(1);
    if (item.empty())
        return std::nullopt;
    float value = 0;
    const auto result = std::from_chars(item.data(), item.data() + item.size(), value);
    if (result.ec != std::errc{} || result.ptr != item.data() + item.size())
        return std::nullopt;
    return value;
}

}  // namespace GameDll
