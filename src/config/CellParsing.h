#pragma once
/// Integer cells: an optionally signed decimal number with white space around it allowed; and the split of
/// a cell that holds a list.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace GameDll {

/// The cell as an int32, or nothing when it is not such a number or does not fit.
std::optional<int32_t> ParseInt32Cell(std::string_view cell);
/// The cell as an int64, or nothing when it is not such a number or does not fit.
std::optional<int64_t> ParseInt64Cell(std::string_view cell);

/// The pieces of a cell text between separators, in order, viewing the text; n separators give n + 1 pieces
/// (two adjacent separators give an empty piece between them, an empty text one empty piece).
std::vector<std::string_view> SplitCellText(std::string_view text, char separator);

}  // namespace GameDll
