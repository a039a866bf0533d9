#pragma once
/// Command line of the desktop launcher:
///   --headless        manual clock advancing a fixed 1/60 s per frame, no sleeping
///   --frames N        stop after N frames (N >= 0)
///   --data-dir DIR    the persistent data folder (default $XDG_DATA_HOME/tarnmoor or
///                     ~/.local/share/tarnmoor)
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Launcher {

struct LauncherOptions {
    bool headless = false;
    /// Frames to run; negative runs until the application quits.
    int64_t frames = -1;
    std::string dataDir;
};

/// Parses the arguments (without the program name); on a fault returns nothing and says why in `error`.
std::optional<LauncherOptions> ParseLauncherOptions(const std::vector<std::string>& arguments,
                                                    std::string& error);

/// The persistent folder when no --data-dir is given; "" when neither XDG_DATA_HOME nor HOME is set.
std::string DefaultDataDir();

}  // namespace Launcher
