#pragma once
/// Built-in resources: files shipped in a folder beside the executable, read by a path without extension
/// or with it ("config/t_tableBean.csv").
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class Resources {
public:
    /// The folder that holds the built-in resources.
    static void SetRoot(std::string folder);
    static const std::string& Root();

    /// Bytes of a built-in resource, or nothing when there is none by that path. Paths with ".." or an
    /// absolute path are refused: resources never reach outside their folder.
    static std::optional<std::string> LoadBytes(std::string_view path);
    /// True when a built-in resource exists at the path.
    static bool Exists(std::string_view path);
};

}  // namespace Engine
