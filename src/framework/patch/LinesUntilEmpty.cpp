/*
 * Cuts one line off the text per call and moves the position past its line break.
 */
#include "framework/patch/LinesUntilEmpty.h"

namespace PatchCommon {

std::optional<std::string_view> LinesUntilEmpty::Next() {
    if (m_Position >= m_Text.size()) {
        return std::nullopt;
    }
    const std::size_t end = m_Text.find('\n', m_Position);
    std::string_view line =
        m_Text.substr(m_Position, end == std::string_view::npos ? std::string_view::npos : end - m_Position);
    m_Position = end == std::string_view::npos ? m_Text.size() : end + 1;
    if (!line.empty() && line.back() == '\r') {
        // The CR goes before the emptiness test, so a bare CR LF ends the walk too.
        line.remove_suffix(1);
    }
    if (line.empty()) {
        m_Position = m_Text.size();
        return std::nullopt;
    }
    return line;
}

}  // namespace PatchCommon
