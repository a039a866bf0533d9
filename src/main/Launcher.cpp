#include "main/Launcher.h"

#include <string>

#include "app/debug/DebugComponents.h"
#include "app/shell/ShellComponents.h"
#include "app/tool/ToolComponents.h"
#include "framework/res/CoreTool.h"
#include "framework/res/ResComponents.h"
#include "platform/assets/Resources.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/StandInComponents.h"
#include "presentation/ModelComponents.h"
#include "space/SpaceComponents.h"
#include "uikit/UiKitComponents.h"

namespace Launcher {

namespace {
constexpr const char* BootScene = "boot";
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
    ZEL::CoreTool::ResetCachedPaths();

    std::error_code error;
    std::filesystem::create_directories(ZEL::CoreTool::GetPersistentPath(), error);
    if (error) {
        Engine::Debug::LogError("The persistent data folder \"" + ZEL::CoreTool::GetPersistentPath() +
                                "\" could not be created: " + error.message());
        return false;
    }
    return true;
}

void Launcher::RegisterComponentTypes() {
    // Scenes name their components by type; every library that offers components registers them here.
    Engine::StandInComponents::Register();
    BattleDll::RegisterSpaceComponents();
    GameDll::RegisterModelComponents();
    UiKit::UiKitComponents::Register();
    DebugComponents::Register();
    ShellComponents::Register();
    ZEL::ResComponents::Register();
    ToolComponents::Register();
}

int Launcher::Run() {
    if (!SetUpEngine()) {
        return 1;
    }
    Engine::Runtime runtime(Engine::RuntimeOptions{m_Options.headless, 1.0 / 60.0});
    RegisterComponentTypes();
    if (!Engine::SceneManager::SceneExists(BootScene)) {
        Engine::Debug::Log(std::string("No boot scene \"") + BootScene + "\" in \"" +
                           Engine::Resources::Root() + "\": nothing to run");
        return 0;
    }
    if (!Engine::SceneManager::LoadScene(BootScene)) {
        return 1;
    }
    runtime.Run(m_Options.frames);
    runtime.Shutdown();
    return 0;
}

std::filesystem::path ExecutableFolder(const char* argv0) {
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        return self.parent_path();
    }
    return std::filesystem::absolute(argv0 != nullptr ? argv0 : ".", error).parent_path();
}

}  // namespace Launcher
