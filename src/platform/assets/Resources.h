#pragma once
/// Built-in resources: files shipped in a folder beside the executable, read by a path without extension
/// or with it ("config/t_tableBean.csv").
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class ObjectTemplate;
class TextAsset;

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
    /// A built-in text asset named after the file, or null when there is none.
    static std::shared_ptr<TextAsset> LoadText(std::string_view path);
    /// A built-in object template (JSON); null when there is none, null with an error when it is faulty.
    static std::shared_ptr<ObjectTemplate> LoadTemplate(std::string_view path);
};

}  // namespace Engine
