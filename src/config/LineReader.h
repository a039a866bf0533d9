#pragma once
/// Splits a text into lines ending with LF, CR or CR LF, without copying.
#include <optional>
#include <string_view>

namespace GameDll {

class LineReader {
public:
    /// Reads `text`, skipping a leading UTF-8 byte-order mark.
    explicit LineReader(std::string_view text);
    /// The next line without its ending, or nothing at the end of the text.
    std::optional<std::string_view> Next();
    /// True when every character has been read.
    bool AtEnd() const { return m_Position >= m_Text.size(); }

private:
    std::string_view m_Text;
    std::size_t m_Position = 0;
};

}  // namespace GameDll
