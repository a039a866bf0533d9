/*
 * Fills a static name-to-shader map from one object template in the main bundle tree and answers
 * lookups from it. CacheShader starts the load, its callback instantiates the template and hands
 * the component found there to RegisterShadersList. Until that callback has run, GetShader logs an
 * error and gives the fallback.
 */
#include "framework/res/ShaderManager.h"

#include "app/hotfix/HotFixSlot.h"
#include "framework/res/Res.h"
#include "framework/res/ShadersList.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectTemplate.h"

void ShaderManager::CacheShader() {
    TM_HOTFIX_SLOT(ShaderManager, CacheShader, nullptr);
    // Set before the load begins and left set if it fails, so it cannot tell whether shaders are
    // available.
    m_bLoadedShaderList = true;
    ZEL::Res::LoadPrefab(
        ZEL::AssetType::ObjectTemplate, "shader/shaderslist.jpg", "shaderslist",
        [](const ZEL::ResData& data) {
            // Null both for a failed load and for an asset of another type, so one check covers
            // the two.
            const auto shaderList = std::dynamic_pointer_cast<Engine::ObjectTemplate>(data.m_Obj);
            if (!shaderList) {
                Engine::Debug::LogError("shaderslist has no object template \"shaderslist\"");
                return;
            }
            Engine::GameObject* instance = shaderList->Instantiate();
            Engine::Object::DontDestroyOnLoad(instance);
            if (const auto* list = instance->GetComponent<ZEL::ShadersList>()) {
                RegisterShadersList(*list);
            } else {
                Engine::Debug::LogError("shaderslist has no ZEL.ShadersList component");
            }
        });
}

void ShaderManager::RegisterShadersList(const ZEL::ShadersList& list) {
    for (const auto& shader : list.list) {
        if (!shader) {
            Engine::Debug::LogError("ShadersList has null shader, please check");
            continue;
        }
        // emplace leaves an existing entry alone, so a later shader of the same name is dropped,
        // also across several lists.
        m_ShaderList.emplace(shader->name(), shader);
    }
    // Counts the whole registry, not just the entries this list added.
    Engine::Debug::Log("加载shaderslist成功，加载" + std::to_string(m_ShaderList.size()) + "个shader");
}

std::shared_ptr<Engine::Shader> ShaderManager::GetShader(const std::string& name) {
    if (auto shader = GetShaderAllowNull(name))
        return shader;
    Engine::Debug::LogError("shader没有找到：" + name);
    // The fallback comes from the engine's own lookup, so it need not be registered here.
    return Engine::Shader::Find(m_FallbackShaderName);
}

std::shared_ptr<Engine::Shader> ShaderManager::GetShaderAllowNull(const std::string& name) {
    const auto found = m_ShaderList.find(name);
    return found == m_ShaderList.end() ? nullptr : found->second;
}

void ShaderManager::Reset() {
    m_ShaderList.clear();
    m_bLoadedShaderList = false;
    m_FallbackShaderName = "Mobile/Diffuse";
}
