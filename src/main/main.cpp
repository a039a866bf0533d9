#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "main/Launcher.h"
#include "platform/core/Application.h"

namespace {
/// Ctrl-C or a termination request ends the frame loop, so the quit and destroy callbacks still run.
extern "C" void RequestQuit(int /*signal*/) {
    Engine::Application::Quit();
}
}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    std::string error;
    auto options = Launcher::ParseLauncherOptions(arguments, error);
    if (!options) {
        std::fprintf(stderr, "tarnmoor: %s\n%s", error.c_str(), Launcher::LauncherUsage().c_str());
        return 2;
    }
    if (options->help) {
        std::printf("%s", Launcher::LauncherUsage().c_str());
        return 0;
    }
    std::signal(SIGINT, RequestQuit);
    std::signal(SIGTERM, RequestQuit);
    Launcher::Launcher launcher(std::move(*options),
                                Launcher::ExecutableFolder(argc > 0 ? argv[0] : nullptr));
    return launcher.Run();
}
