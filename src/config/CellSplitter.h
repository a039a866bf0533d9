#pragma once
/// The cell splitter of the table file format: cells split at commas, a quoted cell may hold commas and
/// doubled quotes.
#include <string>
#include <string_view>
#include <vector>

namespace GameDll {

/// Splits one line into cells, appending them to `cells` (which is cleared first).
/// Doubled quotes become one quote first; pieces between commas are then joined while the joined text holds
/// an odd number of quotes; a completed cell that both begins and ends with a quote loses those two quotes.
/// A line that this rule would leave inside an open quote (such as `1,"a""b",c` or `2,"",z`, as common
/// exporters write them) is read by the standard CSV rules instead, so that no cell is lost.
void SplitCells(std::string_view line, std::vector<std::string>& cells);

}  // namespace GameDll
