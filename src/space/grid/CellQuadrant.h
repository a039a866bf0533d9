#pragma once
#include <cstdint>

namespace BattleDll {

/// The four quarters of a cell around its centre.
enum class CellQuadrant : std::int32_t { First = 0, Second = 1, Third = 2, Fourth = 3 };

}  // namespace BattleDll
