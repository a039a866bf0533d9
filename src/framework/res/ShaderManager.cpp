#include "framework/res/ShaderManager.h"

#include "app/hotfix/HotFixSlot.h"
#include "framework/res/ShadersList.h"
#include "platform/core/Debug.h"

namespace {
constexpr const char* kFallbackShaderName = "Mobile/Diffuse";
}  // namespace

void ShaderManager::RegisterShadersList(const ZEL::ShadersList& list) {
    for (const auto& shader : list.list) {
        if (!shader) {
            Engine::Debug::LogError("ShadersList has null shader, please check");
            continue;
        }
        m_ShaderList.emplace(shader->name(), shader);
    }
    Engine::Debug::Log("加载shaderslist成功，加载" + std::to_string(m_ShaderList.size()) + "个shader");
}

std::shared_ptr<Engine::Shader> ShaderManager::GetShader(const std::string& name) {
    if (auto shader = GetShaderAllowNull(name))
        return shader;
    Engine::Debug::LogError("shader没有找到：" + name);
    return Engine::Shader::Find(kFallbackShaderName);
}

std::shared_ptr<Engine::Shader> ShaderManager::GetShaderAllowNull(const std::string& name) {
    const auto found = m_ShaderList.find(name);
    return found == m_ShaderList.end() ? nullptr : found->second;
}

void ShaderManager::Reset() {
    m_ShaderList.clear();
    m_bLoadedShaderList = false;
}
