#pragma once
/// The registry of run-time shaders by name, filled once from the shader-list object, and the
/// lookups every part that builds materials uses.
#include <map>
#include <memory>
#include <string>

#include "app/hotfix/HotFixTypeName.h"
#include "platform/render/Material.h"

namespace ZEL {
class ShadersList;
}

class ShaderManager {
public:
    /// Registered shaders by name.
    static inline std::map<std::string, std::shared_ptr<Engine::Shader>> m_ShaderList;
    /// True once the shader list was requested (not that it has arrived).
    static inline bool m_bLoadedShaderList = false;

    /// The shader handed out for names that are not registered; a setting, "Mobile/Diffuse" unless changed.
    static inline std::string m_FallbackShaderName = "Mobile/Diffuse";

    /// Requests the shader list ("shader/shaderslist.jpg", template "shaderslist") from the main tree and
    /// registers its shaders when it arrives; its instance is kept across scene loads and its bundle stays
    /// loaded.
    static void CacheShader();
    /// Whether the shader list was requested.
    static bool IsLoadedShader() { return m_bLoadedShaderList; }
    /// Registers the shaders of an arrived shader list in order (the first of a name wins); a missing
    /// entry is an error. Logs the number of registered shaders.
    static void RegisterShadersList(const ZEL::ShadersList& list);
    /// The registered shader; for an empty or unknown name the error "shader没有找到：" + name and the
    /// fallback shader. Never null.
    static std::shared_ptr<Engine::Shader> GetShader(const std::string& name);
    /// The registered shader, or null for an empty or unknown name, without a log.
    static std::shared_ptr<Engine::Shader> GetShaderAllowNull(const std::string& name);
    /// Forgets every registered shader, the request and a changed fallback name (tests).
    static void Reset();
};

TM_HOTFIX_TYPE_NAME(ShaderManager, "ShaderManager");
