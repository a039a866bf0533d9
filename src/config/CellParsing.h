#pragma once
/// Integer cells: an optionally signed decimal number with white space around it allowed.
#include <cstdint>
#include <optional>
#include <string_view>

namespace GameDll {

/// The cell as an int32, or nothing when it is not such a number or does not fit.
std::optional<int32_t> ParseInt32Cell(std::string_view cell);
/// The cell as an int64, or nothing when it is not such a number or does not fit.
std::optional<int64_t> ParseInt64Cell(std::string_view cell);

}  // namespace GameDll
