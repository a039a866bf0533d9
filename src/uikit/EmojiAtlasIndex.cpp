/*
 * Read walks the text once, cutting it into lines and each line into tab-separated fields, and
 * ReadNumber decides whether the numeric fields are usable. The pieces are views into the caller's
 * text; only the key is copied, so the returned map does not depend on that text.
 */
#include "uikit/EmojiAtlasIndex.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "platform/core/Debug.h"

namespace UiKit {

namespace {

/// A whole field read as a finite decimal number.
bool ReadNumber(std::string_view field, float& value) {
    if (field.empty())
        return false;
    const char* end = field.data() + field.size();
    const auto [stop, error] = std::from_chars(field.data(), end, value, std::chars_format::general);
    // Parsing must use up the whole field, so "0.5x" fails, and the finite test turns away "inf"
    // and "nan", which from_chars accepts. After a failure value may already be changed.
    return error == std::errc() && stop == end && std::isfinite(value);
}

}  // namespace

EmojiIndexMap EmojiAtlasIndex::Read(std::string_view text, std::string_view source) {
    EmojiIndexMap index;
    std::vector<std::string_view> fields;
    size_t lineNumber = 0;
    // The last line needs no line feed: end is then the text's size, and start moves one past it
    // and ends the loop.
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (lineNumber == 1 || line.empty())
            continue;
        fields.clear();
        for (size_t at = 0;;) {
            const size_t tab = line.find('\t', at);
            // Empty fields are kept, so "a", two tabs and "b" give three fields and later columns
            // hold their places.
            fields.push_back(
                line.substr(at, tab == std::string_view::npos ? std::string_view::npos : tab - at));
            if (tab == std::string_view::npos)
                break;
            at = tab + 1;
        }
        EmojiInfo info;
        // Indexes count from 0 here, so fields[3] is field 4. The size test comes first and guards
        // the accesses after it.
        if (fields.size() < 6 || !ReadNumber(fields[3], info.x) || !ReadNumber(fields[4], info.y) ||
            !ReadNumber(fields[5], info.size)) {
            Engine::Debug::LogWarning("emoji index " + std::string(source) + " line " +
                                      std::to_string(lineNumber) +
                                      " skipped: needs six fields, 4 to 6 numbers");
            continue;
        }
        index.try_emplace(std::string(fields[1]), info);
    }
    return index;
}

}  // namespace UiKit
