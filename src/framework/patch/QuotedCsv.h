#pragma once
/// Comma-separated rows with the standard quoting: a cell enclosed in double quotes may hold commas, line
/// breaks and doubled quotes ("" for one quote). Lines end with LF or CR LF.
#include <string>
#include <string_view>
#include <vector>

namespace PatchCommon {

/// Every row of the text, empty lines included as rows of one empty cell; a quote left open runs to the
/// end of the text.
std::vector<std::vector<std::string>> ReadQuotedCsv(std::string_view text);

}  // namespace PatchCommon
