#pragma once
/// Battles of small fixtures for the battle host tests: a persistent folder, a recording level, a manual
/// clock, a painted grid with walking heroes, and a scripted move command that walks a hero to a cell.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/host/BattleData.h"
#include "battle/host/BattleManager.h"
#include "battle/host/LevelBridge.h"
#include "battle/units/Heroes.h"
#include "platform/time/Time.h"
#include "space/grid/BrushGrid.h"
#include "support/TempDir.h"

namespace HostTest {

/// A level that records what the host asks of it.
class RecordingLevel : public BattleDll::LevelBridge {
public:
    bool HasLevel() override { return hasLevel; }
    bool IsReplay() override { return replay; }
    bool IsOpenRecord() override { return record; }
    int32_t GetStage() override { return stage; }
    int64_t GetLoginPlayerId() override { return loginId; }
    void SetCurPlayer(std::shared_ptr<BattleDll::BattlePlayer> player) override {
        curPlayer = std::move(player);
    }
    void OpenWindow(const std::string& className) override {
        if (recordWindows)
            windows.push_back(className);
    }
    void EnableInput(bool enable) override { inputEnabled = enable; }
    void CreateBattle(const GameDll::LevelInputData& data) override { created.push_back(data); }

    bool hasLevel = true;
    bool replay = false;
    bool record = false;
    int32_t stage = 3;
    int64_t loginId = 1001;
    bool inputEnabled = false;
    std::shared_ptr<BattleDll::BattlePlayer> curPlayer;
    std::vector<std::string> windows;
    // Off in the allocation benchmark: the copies of the names are this stand-in's, not the battle's.
    bool recordWindows = true;
    std::vector<GameDll::LevelInputData> created;
};

/// Per test: a fresh persistent folder, a recording level, a manual clock; tears any battle down.
class HostEnvironment {
public:
    HostEnvironment();
    ~HostEnvironment();

    /// Moves real time and frame time on by `ms` and begins an engine frame.
    void AdvanceFrame(double ms);

    TestSupport::TempDir persistent;
    std::shared_ptr<RecordingLevel> level = std::make_shared<RecordingLevel>();
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
};

/// Start data of a two-player match.
std::shared_ptr<BattleDll::FC_BattleData> MakeStartData(int64_t fightId, uint32_t seed,
                                                        int32_t battleType = 1);

/// A match on a painted 16 x 16 grid with two walking heroes (ids 1 and 2) and the scripted move handler:
/// a move command walks its hero along a grid path to the cell (m_x, m_z).
class FixtureBattle {
public:
    /// Starts the battle through the battle manager in a server mode; the caller made the local frame source.
    FixtureBattle(const BattleDll::BattleData& data, BattleDll::ServerMode mode);
    ~FixtureBattle();

    /// The battle state hash now.
    static uint64_t StateHash();

    BrushGrid brush;
    std::vector<BattleDll::PushHero*> heroes;
};

}  // namespace HostTest
