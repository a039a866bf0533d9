/*
 * Carries one run from its options to its exit status. Run sets the folders, stores the battle as
 * the current BattleJob for the module to pick up, builds the report and the engine runtime, and
 * only then loads the boot scene and enters the frame loop. From there the report, ticked by a
 * component, decides when to quit. After the loop come the summaries, the shutdown, the hash file
 * and the names of saved recordings. The order matters: a replay's stage has to be known before
 * the report is made, and component types before the scene loads.
 */
#include "main/Launcher.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/debug/DebugComponents.h"
#include "app/shell/ShellComponents.h"
#include "app/tool/ToolComponents.h"
#include "battle/host/BattleManager.h"
#include "battle/host/BattleMessages.h"
#include "battle/host/HostTypes.h"
#include "battle/host/LocalServer.h"
#include "battle/host/ReplayManager.h"
#include "framework/net/NetComponents.h"
#include "framework/net/NetworkManager.h"
#include "framework/patch/UpdateManager.h"
#include "framework/res/CoreTool.h"
#include "framework/res/Res.h"
#include "framework/res/ResComponents.h"
#include "levels/BattleJob.h"
#include "levels/campaign/PassRecording.h"
#include "main/BattleReport.h"
#include "main/HeadlessPatchAnswer.h"
#include "platform/assets/Resources.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/StandInComponents.h"
#include "presentation/ModelComponents.h"
#include "space/SpaceComponents.h"
#include "space/entity/EntityTypes.h"
#include "uikit/UiKitComponents.h"

namespace Launcher {

namespace {
constexpr const char* BootScene = "boot";
/// Headless runs have no display to keep pace with. The main and master matches and their replays play up to
/// ten frames of the local frame source an engine frame (the lock step's offline budget), each made after the
/// last was played and none after the result, so ticks, commands and hashes are those of one frame a tick;
/// the clock steps as many ticks a frame, so the presentation's times stay those of the battle. A level that
/// ticks by the clock (the campaign's, and its recordings) gets one tick a frame, the ticks, commands and
/// line-up changes of the real clock.
constexpr double kHeadlessTickSeconds = BattleDll::LockStepConfig::cLogicUpdateTime / 1000.0;
// Used twice in Run, as the ticks the clock advances per frame and as the frames the local server
// may hand out; the two have to agree for battle and presentation times to match.
constexpr int32_t kHeadlessFramesPerStep = 10;
/// "held bundles <tree>:" and the tree's held bundle names, one space before each.
void PrintHeldBundles(const char* tree, const std::vector<std::string>& names) {
    std::string line = std::string("held bundles ") + tree + ":";
    for (const std::string& name : names) line += " " + name;
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

}  // namespace

Launcher::Launcher(LauncherOptions options, std::filesystem::path executableFolder)
    : m_Options(std::move(options)), m_ExecutableFolder(std::move(executableFolder)) {}

bool Launcher::SetUpEngine() {
    using Engine::Application;
    const std::filesystem::path dataPath = m_ExecutableFolder / "tarnmoor_Data";
    Application::SetPlatform(Engine::RuntimePlatform::WindowsPlayer);
    Application::SetDataPath(dataPath.string());
    Application::SetStreamingAssetsPath((dataPath / "StreamingAssets").string());
    Application::SetPersistentDataPath(m_Options.dataDir);
    Engine::Resources::SetRoot((dataPath / "Resources").string());
    // Comes after the folders are set and before GetPersistentPath is asked below, so that no path
    // worked out from earlier settings is used.
    ZEL::CoreTool::ResetCachedPaths();

    std::error_code error;
    // Makes missing parent folders too, and a folder that exists already is no error. The
    // error_code form reports a failure instead of throwing.
    std::filesystem::create_directories(ZEL::CoreTool::GetPersistentPath(), error);
    if (error) {
        std::fprintf(stderr, "tarnmoor: the persistent data folder %s cannot be made: %s\n",
                     ZEL::CoreTool::GetPersistentPath().c_str(), error.message().c_str());
        return false;
    }
    return true;
}

// Has to run before the boot scene is loaded, as the scene's components are looked up by the types
// registered here.
void Launcher::RegisterComponentTypes() {
    // Scenes name their components by type; every library that offers components registers them here.
    Engine::StandInComponents::Register();
    BattleDll::RegisterSpaceComponents();
    GameDll::RegisterModelComponents();
    UiKit::UiKitComponents::Register();
    DebugComponents::Register();
    ShellComponents::Register();
    ZEL::ResComponents::Register();
    ZEL::NetComponents::Register();
    ToolComponents::Register();
}

// Fills a local job and stores it only at the end, so a refused replay leaves the current job and
// the hash setting untouched.
bool Launcher::PrepareBattle() {
    GameDll::BattleJob job;
    switch (m_Options.battle) {
        case BattleKind::Main:
            job.m_Kind = "main";
            break;
        case BattleKind::Master:
            job.m_Kind = "master";
            break;
        case BattleKind::Campaign:
            job.m_Kind = "campaign";
            job.m_Stage = m_Options.stage;
            break;
        case BattleKind::Online:
            job.m_Kind = "online";
            break;
        case BattleKind::Replay: {
            job.m_Kind = "replay";
            // The extension alone picks the kind of replay, and the comparison minds the case:
            // "a.pass" is read as a campaign recording, "a.PASS" as a match replay that needs a
            // sidecar.
            if (std::filesystem::path(m_Options.replayFile).extension() == ".pass") {
                if (!LoadCampaignRecording(job))
                    return false;
                break;
            }
            // The replay layout lacks the battle type and the heroes: without its sidecar it cannot be
            // played.
            const auto sidecar = std::filesystem::path(m_Options.replayFile).replace_extension(".side");
            std::error_code missing;
            // With the error_code form a path that cannot be examined counts as missing and does
            // not throw.
            if (!std::filesystem::is_regular_file(sidecar, missing)) {
                std::fprintf(stderr, "tarnmoor: the replay %s is refused: its sidecar %s is missing\n",
                             m_Options.replayFile.c_str(), sidecar.c_str());
                return false;
            }
            // Filled by the loader and handed to the job only after the battle type has been
            // accepted.
            auto start = std::make_shared<BattleDll::FC_BattleData>();
            if (!BattleDll::ReplayManager::LoadRecordFile(m_Options.replayFile, *start)) {
                std::fprintf(stderr, "tarnmoor: the replay %s is refused (missing, cut short or damaged)\n",
                             m_Options.replayFile.c_str());
                return false;
            }
            // Only the main and the master match have a level: any other type would wait for ever.
            if (start->m_BattleType != static_cast<int32_t>(BattleDll::BattleType::ChessLevel) &&
                start->m_BattleType != static_cast<int32_t>(BattleDll::BattleType::MasterLevel)) {
                std::fprintf(stderr,
                             "tarnmoor: the replay %s is refused: its sidecar names battle type %d, "
                             "which has no level\n",
                             m_Options.replayFile.c_str(), start->m_BattleType);
                return false;
            }
            job.m_Replay = std::move(start);
            break;
        }
    }
    // Set for every kind of battle, whether or not that kind makes use of them.
    job.m_Seed = m_Options.seed;
    job.m_FightId = m_Options.fightId;
    job.m_PlayerId = m_Options.playerId;
    job.m_Snapshot = m_Options.snapshot;
    job.m_Host = m_Options.host;
    job.m_Port = m_Options.port;
    job.m_FastLink = m_Options.fastLink;
    GameDll::BattleJob::Current() = std::move(job);
    // Hashes are recorded only when a file was asked for; it has to be set before the battle runs,
    // since Run writes what was gathered once the loop is over.
    BattleDll::BattleManager::SetRecordStateHashes(!m_Options.stateHashes.empty());
    return true;
}

bool Launcher::LoadCampaignRecording(GameDll::BattleJob& job) {
    std::optional<GameDll::PassRecordFile> recording = GameDll::PassRecording::Load(m_Options.replayFile);
    if (!recording) {
        std::fprintf(stderr, "tarnmoor: the recording %s is refused (missing, cut short or damaged)\n",
                     m_Options.replayFile.c_str());
        return false;
    }
    // The start record and the stage are taken out first, because the recording itself is moved
    // into the playback two lines on and must not be read after that.
    job.m_PassReplay = GameDll::PassRecording::StartRecordOf(*recording).m_BattleData.m_PassBattleData;
    m_ReplayStage = recording->m_Stage;
    GameDll::PassRecording::SetPlayback(std::move(recording));
    return true;
}

// Returns 2 when the persistent folder cannot be made and 1 when the replay is refused or the boot
// scene does not load; otherwise the report's status decides, raised to 1 if the hash file cannot
// be written.
int Launcher::Run() {
    if (!SetUpEngine()) {
        return 2;
    }
    if (!PrepareBattle()) {
        return 1;
    }
    const bool campaign = m_Options.battle == BattleKind::Campaign;
    // Made before the runtime, so it is destroyed after it: the ticker holds a plain pointer to
    // this local. The stage comes from the options for a campaign, from the loaded recording for a
    // played back one, and is empty for a match.
    BattleReport report(m_Options.battle == BattleKind::Online,
                        campaign ? std::optional(m_Options.stage) : m_ReplayStage);
    const bool levelTicksByClock = campaign || m_ReplayStage.has_value();
    // With a logic tick of T seconds, a match steps the clock by 10 T a frame, and a campaign or
    // its recording by T.
    const double headlessStep = kHeadlessTickSeconds * (levelTicksByClock ? 1 : kHeadlessFramesPerStep);
    Engine::Runtime runtime(
        Engine::RuntimeOptions{m_Options.headless, m_Options.headless ? headlessStep : 1.0 / 60.0});
    // Zero keeps the local server's normal pacing in a run with a window.
    BattleDll::LocalServer::SetUnpacedFrames(m_Options.headless ? kHeadlessFramesPerStep : 0);
    RegisterComponentTypes();
    // A missing boot scene counts as nothing to do and ends with 0, unlike a scene that exists and
    // fails to load, which ends with 1.
    if (!Engine::SceneManager::SceneExists(BootScene)) {
        Engine::Debug::Log(std::string("No boot scene \"") + BootScene + "\" in \"" +
                           Engine::Resources::Root() + "\": nothing to run");
        return 0;
    }
    Engine::GameObject* reporter = Engine::GameObject::Create("BattleReport");
    reporter->AddComponent<BattleReportTicker>()->report = &report;
    // The boot scene and those after it replace what was loaded before; without this the ticker
    // would go with the first change of scene and no progress would be reported.
    Engine::Object::DontDestroyOnLoad(reporter);
    if (m_Options.headless) {
        reporter->AddComponent<HeadlessPatchAnswer>();
    }
    // Set ahead of the scene load, so that a patcher started by the boot scene already finds it.
    ZEL::UpdateManager::SetServerOverride(m_Options.patchServer);
    if (!Engine::SceneManager::LoadScene(BootScene)) {
        return 1;
    }
    runtime.Run(m_Options.frames);
    if (m_Options.battle == BattleKind::Online) {
        // The first argument picks the link: false counts frame messages that came over TCP, true
        // those over KCP. The casts give printf the type that %lld expects on every platform.
        const int64_t overTcp = ZEL::NetworkManager::FightMessagesReceived(false, BattleDll::em_SC_Frame);
        const int64_t overKcp = ZEL::NetworkManager::FightMessagesReceived(true, BattleDll::em_SC_Frame);
        std::printf("fight frames: %lld over TCP, %lld over the fast link\n", static_cast<long long>(overTcp),
                    static_cast<long long>(overKcp));
        std::fflush(stdout);
    }
    // Listed while the runtime is still up, so the output shows what the game held at the end of
    // the loop and not what is left after the shutdown.
    if (m_Options.heldBundles) {
        PrintHeldBundles("main", ZEL::Res::HeldBundles());
        PrintHeldBundles("ui", ZEL::UIRes::HeldBundles());
    }
    runtime.Shutdown();
    int exitCode = report.ExitCode();
    // The hashes are read after the shutdown, so BattleManager has to keep them beyond the end of
    // the battle. A failed write can turn 0 into 1 but never lowers a failure.
    if (!m_Options.stateHashes.empty() && !BattleReport::WriteStateHashes(m_Options.stateHashes)) {
        exitCode = 1;
    }
    // False for a recording that is played back, since its battle kind is Replay; only a campaign
    // that was fought names a file.
    if (report.ResultSeen() && campaign) {
        const std::string recording = GameDll::PassRecording::PathOf(m_Options.fightId);
        std::error_code error;
        // The path is worked out from the fight id whether or not anything was saved, so the line
        // is printed only if the file is there.
        if (std::filesystem::is_regular_file(recording, error)) {
            std::printf("recording: %s\n", recording.c_str());
            std::fflush(stdout);
        }
    }
    // A battle cut off by --frames closed its replay unsaved: only a finished battle names its replay.
    if (report.ResultSeen() &&
        (m_Options.battle == BattleKind::Main || m_Options.battle == BattleKind::Master)) {
        const std::string replay = BattleDll::ReplayManager::GetRecordFileName(m_Options.fightId);
        std::error_code error;
        if (std::filesystem::is_regular_file(replay, error)) {
            std::printf("replay: %s, sidecar %s\n", replay.c_str(),
                        BattleDll::ReplayManager::GetSidecarFileName(m_Options.fightId).c_str());
        }
    }
    return exitCode;
}

std::filesystem::path ExecutableFolder(const char* argv0) {
    std::error_code error;
    // The link names the real program file however it was started, even through PATH or a symbolic
    // link.
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        return self.parent_path();
    }
    // Resolved against the working directory: "bin/tarnmoor" started in /home gives /home/bin.
    // With no argv[0], "." becomes the working directory followed by "/.", whose parent is the
    // working directory itself.
    return std::filesystem::absolute(argv0 != nullptr ? argv0 : ".", error).parent_path();
}

}  // namespace Launcher
