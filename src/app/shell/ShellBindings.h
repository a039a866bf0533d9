#pragma once
/// The bindings of the shell's classes, the log and the hot-patch slots, registered with every domain.
namespace Script {
class LuaDomain;
}

class ShellBindings {
public:
    /// Registers, under their full names: Main's instance and module switches, GameDll.GameSetting,
    /// ZEL.CallPlatform and its two stubs, GameDll.MessageManager, GameDll.DataSaver.StartSaver,
    /// ZEL.CoroutineCom's two operations (Lua functions run as routines; a nil component means the one on
    /// "GameMain"), Engine.Debug's three levels, and HotFix.SetSlot / HotFix.ClearSlot. The table store's
    /// bindings are TableBindings'.
    static void Register(Script::LuaDomain& domain);
};
