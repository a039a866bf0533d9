#pragma once
/// Command line of the desktop launcher (LauncherUsage() is the --help text).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Launcher {

/// What battle the launcher plays.
enum class BattleKind { Main, Master, Campaign, Replay, Online };

struct LauncherOptions {
    bool headless = false;
    /// Frames to run; negative runs until the battle is over or the application quits.
    int64_t frames = -1;
    /// Always absolute (a relative --data-dir is taken from the working folder).
    std::string dataDir;
    BattleKind battle = BattleKind::Main;
    uint32_t seed = 1;
    /// The stage of --battle campaign (a t_passLevelBean row).
    int32_t stage = 1;
    /// The replay file of --replay.
    std::string replayFile;
    /// The fight server of --online.
    std::string host;
    int32_t port = 0;
    int64_t fightId = 1;
    int64_t playerId = 0;
    /// --fast-link: ask the fight server for the fast link once the battle has loaded (online only).
    bool fastLink = true;
    bool snapshot = false;
    /// --held-bundles: print, at exit, the bundles each bundle tree still holds.
    bool heldBundles = false;
    /// --patch-server: the server's version file, which switches the start-up patcher's copy and update on.
    std::string patchServer;
    /// Where --state-hashes writes one line per logic tick; empty for none.
    std::string stateHashes;
    /// --help: print the usage and end.
    bool help = false;
};

/// Parses the arguments (without the program name); on a fault returns nothing and says why in `error`.
std::optional<LauncherOptions> ParseLauncherOptions(const std::vector<std::string>& arguments,
                                                    std::string& error);

/// The usage text.
std::string LauncherUsage();

/// The persistent folder when no --data-dir is given; "" when neither XDG_DATA_HOME nor HOME is set.
std::string DefaultDataDir();

}  // namespace Launcher
