#pragma once
/// The module's bindings of the battle levels: the level holder ("GameDll.CBattleLogic.*"), the local
/// player's unit ("GameDll.BattleRenderData.*"), replays ("BattleDll.ReplayManager.*"), the battle messages
/// and commands the module sends ("BattleDll.BattleInMessage.*", "BattleDll.InputEventSender.*"), the
/// fight link ("ZEL.NetworkManager.*Fight*") and the battle the process was started for
/// ("GameDll.BattleJob.Get").
namespace Script {
class LuaDomain;
}

class LevelBindings {
public:
    static void Register(Script::LuaDomain& domain);
};
