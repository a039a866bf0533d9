/*
 * Cuts the text twice, first at '|' into entries and then at '+' into fields, and reads the three
 * fields of each entry as whole numbers. The pieces are views into the caller's text, which must
 * outlive the call.
 */
#include "levels/campaign/WaveText.h"

#include <charconv>
#include <string>

#include "platform/core/Debug.h"

namespace GameDll {

namespace {

template <typename Number>
bool ReadNumber(std::string_view field, Number& out) {
    const char* end = field.data() + field.size();
    const auto [ptr, ec] = std::from_chars(field.data(), end, out);
    // from_chars stops at the first character it cannot use: "12a" reads 12 and leaves ptr short
    // of the end, so the whole field has to be consumed.
    return !field.empty() && ec == std::errc() && ptr == end;
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        // The last piece is pushed even when it is empty: "1+2+3|" gives a second, empty entry,
        // which is then logged and skipped.
        pieces.push_back(
            text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos)
            return pieces;
        start = at + 1;
    }
}

}  // namespace

std::vector<WaveEntry> ParseWaveText(std::string_view text) {
    std::vector<WaveEntry> entries;
    // Split would give one empty piece here, and that would be logged as a malformed entry.
    if (text.empty())
        return entries;
    for (std::string_view entry : Split(text, '|')) {
        const std::vector<std::string_view> fields = Split(entry, '+');
        WaveEntry parsed;
        if (fields.size() != 3 || !ReadNumber(fields[0], parsed.m_MonsterCfgId) ||
            !ReadNumber(fields[1], parsed.m_Level) || !ReadNumber(fields[2], parsed.m_Num)) {
            Engine::Debug::LogError("刷怪数据格式错误: " + std::string(entry));
            continue;
        }
        entries.push_back(parsed);
    }
    return entries;
}

}  // namespace GameDll
