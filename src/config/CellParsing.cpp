/*
 * Reads table cells as strict decimal integers, maps key type names to and from their enum, and
 * splits list cells. Both integer readers run the same template and differ only in range. The
 * split pieces are views, so the text must outlive them.
 */
#include "config/CellParsing.h"

#include <charconv>

#include "config/ConfigTypes.h"

namespace GameDll {

namespace {
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

template <class Int>
std::optional<Int> ParseSigned(std::string_view cell) {
    std::size_t begin = 0;
    std::size_t end = cell.size();
    while (begin < end && IsSpace(cell[begin])) {
        ++begin;
    }
    while (end > begin && IsSpace(cell[end - 1])) {
        --end;
    }
    // from_chars takes a leading minus but not a plus; a plus followed by another sign is not a number.
    if (begin < end && cell[begin] == '+') {
        ++begin;
        // Without this check "+-5" would pass as -5, since from_chars accepts the minus left after
        // the plus.
        if (begin < end && (cell[begin] == '-' || cell[begin] == '+')) {
            return std::nullopt;
        }
    }
    if (begin == end) {
        return std::nullopt;
    }
    Int value{};
    const char* first = cell.data() + begin;
    const char* last = cell.data() + end;
    const auto [stop, error] = std::from_chars(first, last, value, 10);
    // For "12a" from_chars reports success with 12 and stops at the letter, so the end is checked
    // too; overflow arrives as an error.
    if (error != std::errc() || stop != last) {
        return std::nullopt;
    }
    return value;
}
}  // namespace

std::optional<int32_t> ParseInt32Cell(std::string_view cell) {
    return ParseSigned<int32_t>(cell);
}
std::optional<int64_t> ParseInt64Cell(std::string_view cell) {
    return ParseSigned<int64_t>(cell);
}

KeyType KeyTypeFromName(std::string_view name) {
    if (name == "int32" || name == "int") {
        return KeyType::Int32;
    }
    if (name == "int64" || name == "long") {
        return KeyType::Int64;
    }
    // Matching is case-sensitive, and a name not listed above, such as "Int32", means string keys.
    return KeyType::String;
}

const char* KeyTypeName(KeyType type) {
    switch (type) {
        case KeyType::Int32:
            return "int32";
        case KeyType::Int64:
            return "int64";
        case KeyType::String:
            return "string";
    }
    return "string";
}

std::vector<std::string_view> SplitCellText(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t begin = 0;
    for (std::size_t at = text.find(separator); at != std::string_view::npos;
         at = text.find(separator, begin)) {
        pieces.push_back(text.substr(begin, at - begin));
        begin = at + 1;
    }
    // The tail after the last separator, or the whole text without one: "a|b|" split at '|' ends
    // with an empty piece, as substr allows a start equal to the size.
    pieces.push_back(text.substr(begin));
    return pieces;
}

}  // namespace GameDll
