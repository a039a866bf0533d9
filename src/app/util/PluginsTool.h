#pragma once
/// File digests for the module's integrity checks, and the UI camera.
#include <string>

#include "app/hotfix/HotFixTypeName.h"
#include "platform/core/Object.h"

namespace Engine {
class Camera;
}

class PluginsTool {
public:
    /// Cache behind UICamera.
    static inline Engine::WeakRef<Engine::Camera> m_UICamera;
    /// The camera of the object tagged "UICamera", searched while none is cached; none without such an
    /// object.
    static Engine::Camera* UICamera();
    /// MD5 of the whole file as 32 lower-case hexadecimal digits. Throws std::runtime_error with
    /// "GetMD5HashFromFile() fail,error:" and the cause when the file cannot be read.
    static std::string GetMD5HashFromFile(const std::string& fileName);
};

TM_HOTFIX_TYPE_NAME(PluginsTool, "PluginsTool");
