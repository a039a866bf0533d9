#pragma once
/// Parsing of separated lists out of design-table cells.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace GameDll {

/// Items of text split on one separator; two adjacent separators give an empty item between them.
std::vector<std::string_view> SplitItems(std::string_view text, char separator);

/// A decimal integer with an optional sign, white space allowed around it; none when it does not fit.
std::optional<int64_t> ParseInteger(std::string_view item, int64_t minimum, int64_t maximum);

/// A single-precision number, white space allowed around it.
std::optional<float> ParseFloat(std::string_view item);

}  // namespace GameDll
