/*
 * Listens to the game's render events and turns them into console lines, an exit status and the
 * request to quit. Two paths feed it: the handlers registered in the constructor, which bring
 * results and notices, and OnFrame, which polls the battle clock and a failed level's teardown.
 * They share m_ResultSeen, which tells an ending after the result from a failure before it, and
 * the teardown fields, which OnNotice arms and OnFrame counts down. A result alone does not quit;
 * the run goes on until a later notice or the closed link ends it.
 */
#include "main/BattleReport.h"

#include <cinttypes>
#include <cstdio>
#include <fstream>

#include "battle/host/BattleData.h"
#include "battle/host/BattleManager.h"
#include "battle/host/BattleMode.h"
#include "battle/host/LocalServer.h"
#include "battle/units/MatchTally.h"
#include "framework/patch/UpdateManager.h"
#include "levels/CBattleLogic.h"
#include "platform/core/Application.h"
#include "space/registry/ObjectManager.h"

namespace Launcher {

namespace {

constexpr int32_t kMinute = 60000;
constexpr int32_t kLinkClosed = 99;
/// How long a level that failed may take to be torn down by the module: ten seconds of 50 frames.
constexpr int32_t kTeardownFrames = 500;
/// Raised by the campaign level when a stage recording has played all its ticks.
constexpr const char* kStageRecordingEndNotice = "PassReplayEnd";

// Formats milliseconds as minutes, seconds and thousandths: 754321 gives 12 minutes with 34321
// left over, so "12:34.321". Minutes are not wrapped into hours.
std::string TimeText(int32_t battleTime) {
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d.%03d", battleTime / kMinute, battleTime % kMinute / 1000,
                  battleTime % 1000);
    return text;
}

}  // namespace

BattleReport::BattleReport(bool online, std::optional<int32_t> campaignStage)
    : m_Online(online), m_CampaignStage(campaignStage) {
    // The event hub is dereferenced at once, so it has to exist before a report is made. The
    // handlers below capture this, which ties them to this one object: it cannot be copied, and
    // its destructor has to take them off again.
    GameDll::RenderEvent& events = *GameDll::GRenderEvent;
    // The callback type wants a string back; this listener has nothing to answer and gives an
    // empty one.
    m_Notice = events.OnCallFunction.AddFunction([this](const std::string& notice, const std::string& param) {
        OnNotice(notice, param);
        return std::string();
    });
    m_Result = events.OnBattleResult.AddFunction(
        [this](const BattleDll::BattleResultData& result) { OnResult(result.m_WinGroup, result.m_GiveUp); });
    m_FightLink = events.OnFightNetStateChanged.AddFunction([this](int32_t state) {
        // Link states other than the closed one are passed over, as is the closing of a link when
        // the battle is not an online one.
        if (m_Online && state == kLinkClosed) {
            // A link lost before the result leaves the battle unplayed: that is a failure, not an end.
            if (!m_ResultSeen) {
                std::fprintf(stderr, "tarnmoor: the fight link closed before the battle's result\n");
                m_ExitCode = 1;
            } else {
                std::printf("fight link closed\n");
                std::fflush(stdout);
            }
            Engine::Application::Quit();
        }
    });
    m_StageFail = events.OnPassStageFail.AddFunction([this] { OnFightDecided(false, false); });
    // The first argument of the success event is not used: the stage named in the result is the
    // one given to the constructor.
    m_StageSuccess =
        events.OnPassStageSuccess.AddFunction([this](int32_t, bool boss) { OnFightDecided(true, boss); });
}

BattleReport::~BattleReport() {
    // The hub is read again through the global, so it has to be alive still when the report goes.
    // A handler left behind would call into a destroyed report.
    GameDll::RenderEvent& events = *GameDll::GRenderEvent;
    events.OnCallFunction.Remove(m_Notice);
    events.OnBattleResult.Remove(m_Result);
    events.OnFightNetStateChanged.Remove(m_FightLink);
    events.OnPassStageFail.Remove(m_StageFail);
    events.OnPassStageSuccess.Remove(m_StageSuccess);
}

std::string BattleReport::ProgressLine(int32_t battleTime) {
    // A side's kills are the deaths of the other side's heroes, whichever kind.
    const int32_t pushKills = BattleDll::MatchTally::Guard().heroesFallen;
    const int32_t guardKills = BattleDll::MatchTally::Push().heroesFallen;
    // Indexed by group: 0 is the push side and 1 the guard side. Without a registry both counts
    // stay 0 and the line is still made.
    int32_t towers[2] = {0, 0};
    if (const BattleDll::ObjectManager* registry = BattleDll::BattleManager::GetObjectManager()) {
        for (const BattleDll::IEntity* entity : registry->GetCreatures()) {
            const int32_t group = entity->GetGroup();
            // The test of the group also guards the array: a tower of any other group would index
            // outside the two counters.
            if (entity->GetObjectType() == BattleDll::em_EntityType_GuardTower && !entity->IsDead() &&
                !entity->IsDestroy() && (group == 0 || group == 1))
                ++towers[group];
        }
    }
    return "battle " + TimeText(battleTime) + ": kills push " + std::to_string(pushKills) + " guard " +
           std::to_string(guardKills) + ", towers standing push " + std::to_string(towers[0]) + " guard " +
           std::to_string(towers[1]);
}

std::string BattleReport::CampaignProgressLine(int32_t battleTime, int32_t fightsWon, int32_t fightsLost) {
    int32_t heroes = 0;
    int32_t towers = 0;
    int32_t buildings = 0;
    if (const BattleDll::ObjectManager* registry = BattleDll::BattleManager::GetObjectManager()) {
        for (const BattleDll::IEntity* entity : registry->GetCreatures()) {
            // Group 0 is the player's side in a campaign; units of other groups, and those dead or
            // being destroyed, are left out before the kind is looked at.
            if (entity->IsDead() || entity->IsDestroy() || entity->GetGroup() != 0)
                continue;
            switch (entity->GetObjectType()) {
                case BattleDll::em_EntityType_PassHero:
                    ++heroes;
                    break;
                case BattleDll::em_EntityType_PassTower:
                    ++towers;
                    break;
                case BattleDll::em_EntityType_Building:
                    ++buildings;
                    break;
                default:
                    break;
            }
        }
    }
    return "battle " + TimeText(battleTime) + ": fights won " + std::to_string(fightsWon) + " lost " +
           std::to_string(fightsLost) + ", heroes alive " + std::to_string(heroes) + ", towers standing " +
           std::to_string(towers) + ", buildings standing " + std::to_string(buildings);
}

std::string BattleReport::StatisticsLines() {
    BattleDll::BattleMode* battle = BattleDll::BattleManager::GetBattle();
    // Without a battle or its statistics the first line shows zeros. The two side lines come from
    // MatchTally and do not depend on this pointer.
    BattleDll::IBattleStatistical* stat = battle != nullptr ? battle->GetBattleStat() : nullptr;
    std::string lines =
        "statistics: push hero deaths " + std::to_string(stat != nullptr ? stat->GetPushHeroDeadCount() : 0) +
        ", guard hero deaths " + std::to_string(stat != nullptr ? stat->GetGuardHeroDeadCount() : 0) +
        ", wells fallen " + std::to_string(stat != nullptr ? stat->GetDeadWellCount() : 0);
    // The tally keeps losses with the side that suffered them. What a side brought down is
    // therefore read from the other side's tally, while damage, items and cards come from its own.
    const auto side = [](const char* name, const BattleDll::MatchTally::Side& own,
                         const BattleDll::MatchTally::Side& other) {
        return std::string("\n") + name + " side: damage dealt " + std::to_string(own.damageDealt) +
               ", enemy towers fallen " + std::to_string(other.towersFallen) + ", enemy wells fallen " +
               std::to_string(other.wellsFallen) + ", items picked up " + std::to_string(own.itemsPicked) +
               ", bonus cards chosen " + std::to_string(own.cardsChosen);
    };
    lines += side("push", BattleDll::MatchTally::Push(), BattleDll::MatchTally::Guard());
    lines += side("guard", BattleDll::MatchTally::Guard(), BattleDll::MatchTally::Push());
    return lines;
}

void BattleReport::OnFrame() {
    // Comes before the validity test, since a level that failed to start may leave no valid
    // battle, and its teardown must be watched all the same.
    AwaitLevelTeardown();
    if (!BattleDll::BattleManager::IsBattleValid())
        return;
    const int32_t battleTime = BattleDll::BattleManager::GetBattleTime();
    // A jump over several minutes gives one line, not one per minute. At 185000 with the next
    // minute at 60000, a single line is printed and the loop below moves the mark past 180000 to
    // 240000.
    if (battleTime < m_NextMinute)
        return;
    while (m_NextMinute <= battleTime) m_NextMinute += kMinute;
    // Tests whether a stage was given, not its value, so a stage numbered 0 would still count as a
    // campaign.
    const std::string line = m_CampaignStage ? CampaignProgressLine(battleTime, m_FightsWon, m_FightsLost)
                                             : ProgressLine(battleTime);
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

void BattleReport::AwaitLevelTeardown() {
    // The level is looked at a frame after the notice: a level that fails while it is made is only stored
    // once its start has returned.
    if (m_TeardownCheckDue) {
        m_TeardownCheckDue = false;
        // No scene means that no level was stored, so no "BattleDestroy" notice is to be expected
        // and the run ends here.
        if (GameDll::CBattleLogic::GetInstance()->GetScene() == nullptr) {
            Engine::Application::Quit();
            return;
        }
        // From here on the "BattleDestroy" notice normally ends the run; the countdown is the
        // fallback when it does not come.
        m_TeardownFramesLeft = kTeardownFrames;
        return;
    }
    if (m_TeardownFramesLeft < 0)
        return;
    // The value is tested before it is lowered. Starting from 500, the next 500 calls bring it to
    // 0, and the one after prints the message and leaves -1, which switches the wait off, so the
    // message comes once.
    if (m_TeardownFramesLeft-- == 0) {
        std::fprintf(stderr, "tarnmoor: the failed level was not torn down within %d frames\n",
                     kTeardownFrames);
        Engine::Application::Quit();
    }
}

void BattleReport::OnFightDecided(bool won, bool boss) {
    // Matches report through OnResult instead, and once a stage is decided later fights change
    // neither the counts nor the printed result.
    if (!m_CampaignStage || m_ResultSeen)
        return;
    // Counted before the early return, so a won wave fight shows in the next progress line and the
    // deciding fight is included in the result's own line. After three won waves, a won boss fight
    // prints "fights won 4 lost 0".
    ++(won ? m_FightsWon : m_FightsLost);
    // The stage is decided by its first lost fight or by the boss fight.
    if (won && !boss)
        return;
    // Set before the stage recording can end, so that PassReplayEnd is then taken as a normal end
    // and the exit status stays as it is.
    m_ResultSeen = true;
    const int32_t battleTime = BattleDll::BattleManager::GetBattleTime();
    std::printf("result: stage %d %s (%s) after %s\n%s\n", *m_CampaignStage, won ? "won" : "lost",
                won ? "the boss fell" : (boss ? "the boss fight was lost" : "a wave fight was lost"),
                TimeText(battleTime).c_str(),
                CampaignProgressLine(battleTime, m_FightsWon, m_FightsLost).c_str());
    std::fflush(stdout);
}

// Prints the outcome of a match. Which side won has no bearing on the exit status: a lost battle
// that was played to its result still leaves it at 0.
void BattleReport::OnResult(int32_t winGroup, bool giveUp) {
    m_ResultSeen = true;
    const int32_t battleTime = BattleDll::BattleManager::GetBattleTime();
    // The record's group is decided by the finish reason: the main well's group when it fell, the push
    // group at the time-out, the surrendering side's group on a surrender.
    const std::string reason = giveUp          ? "group " + std::to_string(winGroup) + " surrendered"
                               : winGroup == 1 ? std::string("the main well fell")
                                               : std::string("the play time ran out");
    std::printf("result: %s (win group %d) after %s\n%s\n%s\n", reason.c_str(), winGroup,
                TimeText(battleTime).c_str(), ProgressLine(battleTime).c_str(), StatisticsLines().c_str());
    std::fflush(stdout);
}

// Sorts notices by their text; one that matches no branch is ignored. The exit status is only ever
// raised to 1 here, so a failure noted earlier survives the notices that follow it.
void BattleReport::OnNotice(const std::string& notice, const std::string& param) {
    if (notice == BattleDll::LocalServer::kReplayEndNotice) {
        // A replay whose frames end before its result would otherwise wait for ever.
        std::fprintf(stderr, "tarnmoor: the replay ended at tick %s before its result\n", param.c_str());
        m_ExitCode = 1;
        Engine::Application::Quit();
    } else if (notice == kStageRecordingEndNotice) {
        // A stage recording's ticks end with its teardown; ending before the stage's result is a failure.
        if (!m_ResultSeen) {
            std::fprintf(stderr, "tarnmoor: the stage recording ended before its result\n");
            m_ExitCode = 1;
            Engine::Application::Quit();
        }
    } else if (notice == ZEL::UpdateManager::UpdateFailedNotice) {
        // Marks the failure without quitting, so the patcher can still show its error; in headless
        // runs HeadlessPatchAnswer quits once the patcher waits for the exit.
        std::fprintf(stderr, "tarnmoor: the start-up patcher failed: %s\n", param.c_str());
        m_ExitCode = 1;
    } else if (notice == "BattleDestroy") {
        // The common end of a run. It leaves the exit status alone, so a level torn down after
        // "PassLevelError" still ends with 1.
        std::printf("level torn down\n");
        std::fflush(stdout);
        Engine::Application::Quit();
    } else if (notice == "BattleTypeError") {
        std::fprintf(stderr, "tarnmoor: the battle could not start: battle type %s has no level\n",
                     param.c_str());
        m_ExitCode = 1;
        Engine::Application::Quit();
    } else if (notice == "BattleError" || notice == "PassLevelError") {
        std::fprintf(stderr, "tarnmoor: the battle could not start (%s)\n", notice.c_str());
        m_ExitCode = 1;
        // A refused battle data message makes no level, so there is no teardown to wait for; a campaign
        // level that failed is torn down by the module like any other.
        if (notice == "PassLevelError")
            m_TeardownCheckDue = true;
    }
}

bool BattleReport::WriteStateHashes(const std::string& path) {
    // An existing file is emptied first, and binary mode keeps the line ends as plain "\n".
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const auto& hashes = BattleDll::BattleManager::GetStateHashes();
    char line[48];
    // The tick printed is the index into the list, counted from 0. A stream that failed to open or
    // write stops the loop at once.
    for (std::size_t tick = 0; tick < hashes.size() && out; ++tick) {
        // The longest line fits the 48 bytes: 20 digits for a 64-bit tick, a space, 16 hex digits,
        // the line end and the terminator make 39.
        std::snprintf(line, sizeof line, "%zu %016" PRIx64 "\n", tick, hashes[tick]);
        out << line;
    }
    // Buffered output may reach the disk only now, so the stream is judged after closing; a full
    // disk could go unnoticed if it were tested earlier.
    out.close();
    if (!out) {
        std::fprintf(stderr, "tarnmoor: cannot write the state hashes to %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace Launcher
