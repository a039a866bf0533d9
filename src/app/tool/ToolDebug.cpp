#include "app/tool/Tool.h"
#include "platform/core/Debug.h"
#include "platform/render/DebugDraw.h"

namespace GameDll {

void Tool::Check(bool bError, const std::optional<std::string>& message) {
    if (bError)
        return;
    if (message && message->empty()) {
        Engine::Debug::LogError("Check Error");
        return;
    }
    Engine::Debug::LogError("Check Error:" + message.value_or(std::string()));
}

void Tool::AIDebug(std::string_view message) {
    Engine::Debug::Log(message);
}

}  // namespace GameDll
