#pragma once
/// What the launcher tells of the battle it plays: one progress line per minute of battle time (battle time,
/// kills of each side, towers standing; for a campaign stage the fights won and lost and the player's units
/// standing), the result, the end of the level, and the state hash of every logic tick when asked. It ends
/// the run once the level has been torn down, the battle could not start, the fight link has closed, or a
/// replay's frames ended before its result.
#include <cstdint>
#include <optional>
#include <string>

#include "app/event/RenderEvent.h"
#include "platform/core/Component.h"

namespace Launcher {

class BattleReport {
public:
    /// `campaignStage`: the stage a campaign battle plays; nothing for a match.
    explicit BattleReport(bool online, std::optional<int32_t> campaignStage = std::nullopt);
    ~BattleReport();
    BattleReport(const BattleReport&) = delete;
    BattleReport& operator=(const BattleReport&) = delete;

    /// Once per engine frame: a progress line for every minute of battle time reached.
    void OnFrame();
    /// The exit status so far: 1 once the battle could not start, its fight link closed before its result, or
    /// its replay ended before its result.
    int ExitCode() const { return m_ExitCode; }
    /// True once the battle's result has come.
    bool ResultSeen() const { return m_ResultSeen; }
    /// Writes "<tick> <hash as 16 hex digits>" per logic tick played; false (and a message) when the file
    /// cannot be written.
    static bool WriteStateHashes(const std::string& path);
    /// One progress line for a battle time, from the running battle's statistics and registry.
    static std::string ProgressLine(int32_t battleTime);
    /// The match statistics, then per side the damage dealt, the enemy towers and wells fallen, the items
    /// picked up and the bonus cards chosen.
    static std::string StatisticsLines();
    /// A campaign's progress: fights won and lost, and the player's heroes alive and towers and buildings
    /// standing, from the running battle's registry.
    static std::string CampaignProgressLine(int32_t battleTime, int32_t fightsWon, int32_t fightsLost);

private:
    void OnNotice(const std::string& notice, const std::string& param);
    void OnResult(int32_t winGroup, bool giveUp);
    void OnFightDecided(bool won, bool boss);
    /// After "PassLevelError": waits for the teardown of a level that was made, quits at once when none was.
    void AwaitLevelTeardown();

    bool m_Online;
    std::optional<int32_t> m_CampaignStage;
    int32_t m_FightsWon = 0;
    int32_t m_FightsLost = 0;
    int32_t m_NextMinute = 60000;
    int m_ExitCode = 0;
    bool m_ResultSeen = false;
    /// Frames left to wait for a failed level's teardown; negative when none is awaited.
    int32_t m_TeardownFramesLeft = -1;
    bool m_TeardownCheckDue = false;
    GameDll::RenderEvent::Callback<std::string(const std::string&, const std::string&)>::Handler m_Notice;
    GameDll::RenderEvent::Callback<void(const BattleDll::BattleResultData&)>::Handler m_Result;
    GameDll::RenderEvent::Callback<void(int32_t)>::Handler m_FightLink;
    GameDll::RenderEvent::Callback<void()>::Handler m_StageFail;
    GameDll::RenderEvent::Callback<void(int32_t, bool)>::Handler m_StageSuccess;
};

/// Calls the report once per frame; lives on an object kept across scene loads.
class BattleReportTicker : public Engine::Component {
public:
    void Update() override {
        if (report != nullptr)
            report->OnFrame();
    }
    BattleReport* report = nullptr;
};

}  // namespace Launcher
