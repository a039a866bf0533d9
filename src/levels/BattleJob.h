#pragma once
/// The battle the process was started to play, set by the launcher before the module starts and read by the
/// module: an offline match or campaign stage, a replay of a loaded file, or a networked match against a
/// fight server.
#include <cstdint>
#include <memory>
#include <string>

#include "battle/host/BattleData.h"
#include "battle/host/BattleMessages.h"

namespace GameDll {

struct BattleJob {
    /// "" for none, "main", "master" or "campaign" (offline), "replay", "online".
    std::string m_Kind;
    uint32_t m_Seed = 1;
    /// The stage of a campaign battle.
    int32_t m_Stage = 1;
    /// Fight id of an offline or online battle.
    int64_t m_FightId = 1;
    /// The logged-in player of an online battle.
    int64_t m_PlayerId = 0;
    /// Write the snapshot file.
    bool m_Snapshot = false;
    /// Fight server of an online battle.
    std::string m_Host;
    int32_t m_Port = 0;
    /// Ask the fight server for the fast link once the battle has loaded.
    bool m_FastLink = true;
    /// Start data of the loaded replay (its frames are with the replay manager).
    std::shared_ptr<BattleDll::FC_BattleData> m_Replay;
    /// Start record of the loaded campaign recording (the recording itself is the level's playback).
    std::shared_ptr<BattleDll::PassBattleData> m_PassReplay;

    /// The process's job; none until the launcher sets one.
    static BattleJob& Current() {
        static BattleJob job;
        return job;
    }
};

}  // namespace GameDll
