#include "battle/host/InputEventProcess.h"

namespace BattleDll {

void InputEventProcess::OnRelease() {
    m_Handlers = {};
    m_Battle = nullptr;
}

void InputEventProcess::Process(IInputEvent& command) {
    if (command.m_type < 0 || command.m_type >= kInputEventCount)
        return;
    if (const Handler& handler = m_Handlers[command.m_type])
        handler(command);
}

void InputEventProcess::SetHandler(int32_t type, Handler handler) {
    if (type < 0 || type >= kInputEventCount)
        return;
    m_Handlers[type] = std::move(handler);
}

}  // namespace BattleDll
