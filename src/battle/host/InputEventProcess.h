#pragma once
/// The per-battle command dispatcher: a table from command type to handler. The lock-step turn hands it
/// every command of a played frame in list order; a type without a handler is ignored.
#include <array>
#include <cstdint>
#include <functional>

#include "app/hotfix/HotFixTypeName.h"
#include "battle/host/InputEvents.h"

namespace BattleDll {

class IBattle;

class InputEventProcess {
public:
    using Handler = std::function<void(IInputEvent& command)>;

    virtual ~InputEventProcess() = default;
    /// Binds the dispatcher to its battle.
    virtual void OnCreate(IBattle* battle) { m_Battle = battle; }
    /// Drops every handler.
    virtual void OnRelease();

    /// Applies one command through the handler of its type.
    void Process(IInputEvent& command);
    /// Installs the handler of a command type (0..21); other types are ignored.
    void SetHandler(int32_t type, Handler handler);

    IBattle* GetBattle() const { return m_Battle; }

private:
    IBattle* m_Battle = nullptr;
    std::array<Handler, kInputEventCount> m_Handlers;
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::InputEventProcess, "BattleDll.InputEventProcess");
