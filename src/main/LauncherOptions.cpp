#include "main/LauncherOptions.h"

#include <charconv>
#include <cstdlib>

namespace Launcher {

std::optional<LauncherOptions> ParseLauncherOptions(const std::vector<std::string>& arguments,
                                                    std::string& error) {
    LauncherOptions options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--headless") {
            options.headless = true;
        } else if (argument == "--frames" || argument == "--data-dir") {
            if (i + 1 >= arguments.size()) {
                error = argument + " needs a value";
                return std::nullopt;
            }
            const std::string& value = arguments[++i];
            if (argument == "--data-dir") {
                options.dataDir = value;
                continue;
            }
            int64_t frames = -1;
            const auto [end, code] = std::from_chars(value.data(), value.data() + value.size(), frames);
            if (code != std::errc() || end != value.data() + value.size() || frames < 0) {
                error = "--frames needs a whole number of frames, got \"" + value + "\"";
                return std::nullopt;
            }
            options.frames = frames;
        } else {
            error = "unknown option \"" + argument + "\"";
            return std::nullopt;
        }
    }
    if (options.dataDir.empty()) {
        options.dataDir = DefaultDataDir();
        if (options.dataDir.empty()) {
            error = "no persistent data folder: set XDG_DATA_HOME or HOME, or pass --data-dir";
            return std::nullopt;
        }
    }
    return options;
}

std::string DefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && *xdg != '\0') {
        return std::string(xdg) + "/tarnmoor";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') {
        return std::string(home) + "/.local/share/tarnmoor";
    }
    return {};
}

}  // namespace Launcher
