#include "config/LineReader.h"

#include <cstring>

namespace GameDll {

LineReader::LineReader(std::string_view text) : m_Text(text) {
    if (m_Text.substr(0, 3) == "\xEF\xBB\xBF") {
        m_Position = 3;
    }
}

std::optional<std::string_view> LineReader::Next() {
    if (AtEnd()) {
        return std::nullopt;
    }
    const char* begin = m_Text.data() + m_Position;
    const std::size_t rest = m_Text.size() - m_Position;
    const void* lf = std::memchr(begin, '\n', rest);
    const std::size_t lfOffset = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - begin) : rest;
    // A CR before the first LF ends the line there (a lone CR or the CR of CR LF).
    const void* cr = std::memchr(begin, '\r', lfOffset);
    std::size_t length = lfOffset;
    std::size_t consumed = lf ? lfOffset + 1 : rest;
    if (cr) {
        length = static_cast<std::size_t>(static_cast<const char*>(cr) - begin);
        consumed = length + 1;
        if (length + 1 < rest && begin[length + 1] == '\n') {
            consumed = length + 2;
        }
    }
    m_Position += consumed;
    return std::string_view(begin, length);
}

}  // namespace GameDll
