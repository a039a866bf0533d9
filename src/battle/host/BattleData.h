#pragma once
/// Battle start data, the match result record and a level's start record.
#include <cstdint>
#include <memory>

#include "app/hotfix/HotFixTypeName.h"
#include "battle/host/BattleMessages.h"

namespace BattleDll {

/// Campaign start data.
struct PassBattleData {
    int32_t m_Stage = 0;
    uint32_t m_Seed = 0;    ///< the stage's random generator starts from it
    int64_t m_FightId = 0;  ///< names the stage's recording
};

/// Start data of a battle: the network start data, or the campaign's.
struct BattleData {
    std::shared_ptr<FC_BattleData> m_FC_BattleData;    ///< null in campaign battles
    std::shared_ptr<PassBattleData> m_PassBattleData;  ///< null in networked battles
};

/// Raised once when a match ends.
class BattleResultData {
public:
    int64_t m_FightId = 0;
    bool m_IsLocal = false;  ///< the battle ran on the local frame source
    int32_t m_Stage = 0;     ///< stage of the current level
    bool m_GiveUp = false;   ///< ended by surrender
    int32_t m_WinGroup = 0;  ///< group value decided by the finish reason
};

}  // namespace BattleDll

namespace GameDll {

/// A level's start record.
struct LevelInputData {
    BattleDll::BattleData m_BattleData;
    int32_t m_BattleType = 0;
    bool m_IsReplay = false;
    bool m_OpenSnapshot = false;
    bool m_OpenRecord = false;
    bool m_IsLocalServer = false;
};

}  // namespace GameDll

TM_HOTFIX_TYPE_NAME(BattleDll::BattleData, "BattleDll.BattleData");
TM_HOTFIX_TYPE_NAME(BattleDll::BattleResultData, "BattleDll.BattleResultData");
TM_HOTFIX_TYPE_NAME(GameDll::LevelInputData, "GameDll.LevelInputData");
