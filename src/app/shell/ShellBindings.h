#pragma once
/// The bindings of the shell's classes, the log and the hot-patch slots, registered with every domain.
namespace Script {
class LuaDomain;
}

class ShellBindings {
public:
    /// Registers, under their full names: Main's instance and module switches, GameDll.GameSetting,
    /// ZEL.CallPlatform and its two stubs, GameDll.MessageManager, GameDll.DataSaver.StartSaver,
    /// GameDll.DataManager's start and language texts, ZEL.CoroutineCom's two operations (Lua functions run
    /// as routines; a nil component means the one on "GameMain"),
    /// Engine.Debug's three levels, and HotFix.SetSlot / HotFix.ClearSlot.
    static void Register(Script::LuaDomain& domain);
};
