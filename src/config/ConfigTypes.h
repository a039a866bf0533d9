#pragma once
/// The raw forms in which the table store keeps a design table.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/OrderedMap.h"

namespace GameDll {

/// Every cell of one data line in column order, the key cell included, exactly as the splitter produced it.
using Row = std::vector<std::string>;
/// A table with int32 keys, in key order.
using IntTable = OrderedMap<int32_t, Row>;
/// A table with int64 keys, in key order.
using LongTable = OrderedMap<int64_t, Row>;
/// A table with string keys (ordinal comparison), in key order.
using StringTable = OrderedMap<std::string, Row>;

/// Key type of a table, named by line 3 of its file.
enum class KeyType { Int32, Int64, String };

/// "int32" or "int" -> Int32, "int64" or "long" -> Int64, anything else -> String (exact, case-sensitive).
KeyType KeyTypeFromName(std::string_view name);
/// "int32", "int64" or "string", for messages.
const char* KeyTypeName(KeyType type);

}  // namespace GameDll
