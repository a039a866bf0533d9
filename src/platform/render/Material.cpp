#include "platform/render/Material.h"

#include <map>

namespace Engine {

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
    if (name.empty())
        return nullptr;
    static std::map<std::string, std::shared_ptr<Shader>, std::less<>> shaders;
    auto found = shaders.find(name);
    if (found == shaders.end()) {
        found = shaders.emplace(std::string(name), std::make_shared<Shader>(std::string(name))).first;
    }
    return found->second;
}

}  // namespace Engine
