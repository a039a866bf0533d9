#pragma once
/// The line walk shared by the patcher's text formats (version file, file lists): lines end with LF or
/// CR LF, and the first empty line ends the text.
#include <cstddef>
#include <optional>
#include <string_view>

namespace PatchCommon {

class LinesUntilEmpty {
public:
    /// Walks `text`, which must outlive the walk.
    explicit LinesUntilEmpty(std::string_view text) : m_Text(text) {}
    /// The next line without its ending, or nothing at the end of the text or at the first empty line
    /// (and after it, for good).
    std::optional<std::string_view> Next();

private:
    std::string_view m_Text;
    std::size_t m_Position = 0;
};

}  // namespace PatchCommon
