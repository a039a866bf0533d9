/*
 * Rebuilds the shader list from authored names, keeping a null for each entry that is not a
 * string.
 */
#include "framework/res/ShadersList.h"

#include <nlohmann/json.hpp>

namespace ZEL {

void ShadersList::Deserialize(const nlohmann::json& fields) {
    if (!fields.contains("list"))
        return;
    list.clear();
    for (const auto& entry : fields["list"]) {
        list.push_back(entry.is_string() ? Engine::Shader::Find(entry.get<std::string>()) : nullptr);
    }
}

}  // namespace ZEL
