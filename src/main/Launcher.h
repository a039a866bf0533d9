#pragma once
/// The desktop launcher's boot: it plays the part a phone's platform plays for the game.
///
/// Packaged layout (built by cmake/Bundles.cmake and content/CMakeLists.txt):
///   <folder of the executable>/tarnmoor                 this program
///   <folder of the executable>/tarnmoor_Data/           Application::DataPath()
///     Resources/config/, Resources/scenes/              built-in resources (Engine::Resources)
///     StreamingAssets/                                  Application::StreamingAssetsPath()
///       windows/                                        packaged bundles (ZEL::CoreTool::GetDataPath())
///         windows.jpg, codeconfig/codeconfig.jpg        the two tree manifests
/// Persistent data: --data-dir, else $XDG_DATA_HOME/tarnmoor, else ~/.local/share/tarnmoor
/// (Application::PersistentDataPath()); the game writes below its "windows/" folder.
///
/// The launcher runs as the Windows desktop player, hands the module the battle of its options, loads the
/// boot scene "boot" and runs the frame loop until the battle is over; without a boot scene it logs so and
/// ends cleanly.
#include <cstdint>
#include <filesystem>
#include <optional>

#include "main/LauncherOptions.h"

namespace GameDll {
struct BattleJob;
}

namespace Launcher {

class Launcher {
public:
    Launcher(LauncherOptions options, std::filesystem::path executableFolder);

    /// Sets up the engine, loads the boot scene and runs; returns the process exit code.
    int Run();

private:
    /// Application folders, platform and built-in resources; false (said on stderr) when the persistent
    /// folder cannot be made.
    bool SetUpEngine();
    void RegisterComponentTypes();
    /// Hands the module the battle to play (a replay file is loaded now); false when the replay is refused.
    bool PrepareBattle();
    /// A campaign recording (".pass") to play: the level's playback and the module's start record; false
    /// (said on stderr) when it is refused.
    bool LoadCampaignRecording(GameDll::BattleJob& job);

    LauncherOptions m_Options;
    std::filesystem::path m_ExecutableFolder;
    /// The stage of a campaign recording played back.
    std::optional<int32_t> m_ReplayStage;
};

/// Folder of the running executable (from /proc/self/exe, else from argv[0]).
std::filesystem::path ExecutableFolder(const char* argv0);

}  // namespace Launcher
