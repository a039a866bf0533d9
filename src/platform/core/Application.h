#pragma once
/// Application settings and folders: what the platform tells the game about where it runs.
#include <string>
#include <vector>

namespace Engine {

/// The platforms the client knows by name. The desktop launcher runs as the desktop player.
enum class RuntimePlatform {
    Android,
    IPhonePlayer,
    WindowsPlayer,
    WindowsEditor,
    OSXEditor,
    OSXPlayer,
    LinuxPlayer
};

/// Printed name of a platform, as the platform log line shows it.
const char* RuntimePlatformName(RuntimePlatform platform);

struct Resolution {
    int width = 0;
    int height = 0;
};

class Application {
public:
    /// Writable folder kept across runs.
    static const std::string& PersistentDataPath();
    static void SetPersistentDataPath(std::string path);
    /// Packaged read-only data shipped with the application.
    static const std::string& StreamingAssetsPath();
    static void SetStreamingAssetsPath(std::string path);
    /// The application's own data folder.
    static const std::string& DataPath();
    static void SetDataPath(std::string path);

    static RuntimePlatform Platform();
    static void SetPlatform(RuntimePlatform platform);
    /// True on the engine's editor for either desktop system.
    static bool IsEditor();

    /// Quality levels by index; the names come from the project settings.
    static const std::vector<std::string>& QualityNames();
    static int QualityLevel();
    /// Applies a level; out-of-range indices are clamped to the table.
    static void SetQualityLevel(int level, bool applyExpensiveChanges);

    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
    /// Vertical-sync count of the quality settings (0 = off).
    static int VSyncCount();
    static void SetVSyncCount(int count);

    /// Whether the game keeps running while the application is in the background.
    static bool RunInBackground();
    static void SetRunInBackground(bool run);

    /// The screen's sleep time-out; `NeverSleep` keeps it awake.
    static constexpr int NeverSleep = -1;
    static int SleepTimeout();
    static void SetSleepTimeout(int timeout);

    /// The display's current resolution. Inline: every projection of a camera without a pixel size of its
    /// own reads it.
    static Resolution CurrentResolution() { return s_CurrentResolution; }
    static void SetCurrentResolution(Resolution resolution) { s_CurrentResolution = resolution; }
    /// The render resolution chosen by the game, and the full-screen flag.
    static Resolution RenderResolution();
    static bool FullScreen();
    static void SetResolution(int width, int height, bool fullScreen);

    /// Asks the runtime to end after the current frame; safe to call from a signal handler.
    static void Quit();
    static bool IsQuitRequested();

    /// Restores every setting to its start value (tests).
    static void Reset();

private:
    static constexpr Resolution kStartResolution{1920, 1080};
    static inline Resolution s_CurrentResolution = kStartResolution;
};

}  // namespace Engine
