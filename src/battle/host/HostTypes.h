#pragma once
/// Enumerations and constants of the battle host.
#include <cstdint>

namespace BattleDll {

/// Where a battle's frames come from.
enum class ServerMode : int32_t {
    Net = 0,               ///< from the fight server
    Local_InputEvent = 1,  ///< from the local frame source
};

/// Why a match ended.
enum class FinishReason : int32_t {
    MainWell = 0,  ///< the main well fell
    Time = 1,      ///< the play time ran out
    Giveup = 2,    ///< a player surrendered
};

/// Progress states of the two networked modes (the master mode uses the same values).
enum class ChessBattleState : int32_t {
    WaitingChessMan = 0,
    PreStart = 1,
    FreeGame = 2,
    GameOver = 3,
};
using MasterBattleState = ChessBattleState;

/// The lock-step clock.
struct LockStepConfig {
    /// Battle milliseconds of one logic tick.
    static constexpr int32_t cLogicUpdateTime = 40;
};

}  // namespace BattleDll
