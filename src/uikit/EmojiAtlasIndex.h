#pragma once
/// The emoji atlas index: a text of lines separated by line feeds; the first line is a header and empty
/// lines are skipped. A line's fields are separated by tabs and counted from 1: field 2 is the key (the whole
/// emoji tag with its brackets), fields 4, 5 and 6 the cell's x, y and size in texture coordinates of the
/// atlas (0 to 1); fields 1 and 3 are not read. A line with fewer than six fields, or whose fields 4 to 6 are
/// not finite decimal numbers, is skipped with a warning; a key given again keeps its first entry; the lines
/// after a bad one are still read. A carriage return before a line feed is not part of the line.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace UiKit {

struct EmojiInfo {
    float x = 0.0f;
    float y = 0.0f;
    float size = 0.0f;
    /// 0 in the index; the tag's length in characters in a text's table.
    int32_t len = 0;
};

using EmojiIndexMap = std::map<std::string, EmojiInfo, std::less<>>;

class EmojiAtlasIndex {
public:
    /// The index read from its text (`source` names it in warnings).
    static EmojiIndexMap Read(std::string_view text, std::string_view source);
};

}  // namespace UiKit
