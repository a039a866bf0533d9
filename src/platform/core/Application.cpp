/*
 * Holds the application's settings in one shared state object that the accessors read and write.
 * Values are stored as given, except the quality level, which is clamped. The quit request is a
 * separate atomic flag and the current resolution a static of the class, so Reset has to restore
 * three places.
 */
#include "platform/core/Application.h"

#include <algorithm>
#include <atomic>

namespace Engine {

namespace {
// The initialisers here are the start values. Reset assigns a fresh instance, so a setting added
// with an initialiser is restored without further code.
struct ApplicationState {
    std::string persistentDataPath;
    std::string streamingAssetsPath;
    std::string dataPath;
    RuntimePlatform platform = RuntimePlatform::WindowsPlayer;
    std::vector<std::string> qualityNames{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
    // Index into the names above, so 2 is "Medium".
    int qualityLevel = 2;
    int targetFrameRate = -1;
    int vSyncCount = 0;
    int sleepTimeout = 0;
    Resolution renderResolution{1920, 1080};
    bool fullScreen = false;
    bool runInBackground = false;
};

// Atomic so that a signal handler may ask for the quit.
std::atomic<bool> g_QuitRequested{false};

// Built on the first call, so code that runs during static initialisation of another file can
// already use it.
ApplicationState& State() {
    static ApplicationState state;
    return state;
}
}  // namespace

const char* RuntimePlatformName(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::Android:
            return "Android";
        case RuntimePlatform::IPhonePlayer:
            return "IPhonePlayer";
        case RuntimePlatform::WindowsPlayer:
            return "WindowsPlayer";
        case RuntimePlatform::WindowsEditor:
            return "WindowsEditor";
        case RuntimePlatform::OSXEditor:
            return "OSXEditor";
        case RuntimePlatform::OSXPlayer:
            return "OSXPlayer";
        case RuntimePlatform::LinuxPlayer:
            return "LinuxPlayer";
    }
    // Each enumerator returns above, so only a value cast from outside the enumeration gets here.
    return "WindowsPlayer";
}

const std::string& Application::PersistentDataPath() {
    // This is a reference into the shared state: a later set or Reset changes what the caller
    // sees, so copy the string to keep it.
    return State().persistentDataPath;
}
void Application::SetPersistentDataPath(std::string path) {
    State().persistentDataPath = std::move(path);
}
const std::string& Application::StreamingAssetsPath() {
    return State().streamingAssetsPath;
}
void Application::SetStreamingAssetsPath(std::string path) {
    State().streamingAssetsPath = std::move(path);
}
const std::string& Application::DataPath() {
    return State().dataPath;
}
void Application::SetDataPath(std::string path) {
    State().dataPath = std::move(path);
}

RuntimePlatform Application::Platform() {
    return State().platform;
}
void Application::SetPlatform(RuntimePlatform platform) {
    State().platform = platform;
}
bool Application::IsEditor() {
    return State().platform == RuntimePlatform::WindowsEditor ||
           State().platform == RuntimePlatform::OSXEditor;
}

const std::vector<std::string>& Application::QualityNames() {
    return State().qualityNames;
}
int Application::QualityLevel() {
    return State().qualityLevel;
}
void Application::SetQualityLevel(int level, bool /*applyExpensiveChanges*/) {
    // With the six names the last index is 5, so level 9 becomes 5 and level -3 becomes 0. The
    // table must not become empty, because std::clamp needs its lower bound to be no greater than
    // its upper one.
    const int last = static_cast<int>(State().qualityNames.size()) - 1;
    State().qualityLevel = std::clamp(level, 0, last);
}

int Application::TargetFrameRate() {
    return State().targetFrameRate;
}
void Application::SetTargetFrameRate(int fps) {
    State().targetFrameRate = fps;
}
int Application::VSyncCount() {
    return State().vSyncCount;
}
void Application::SetVSyncCount(int count) {
    State().vSyncCount = count;
}
bool Application::RunInBackground() {
    return State().runInBackground;
}
void Application::SetRunInBackground(bool run) {
    State().runInBackground = run;
}

int Application::SleepTimeout() {
    return State().sleepTimeout;
}
void Application::SetSleepTimeout(int timeout) {
    State().sleepTimeout = timeout;
}

Resolution Application::RenderResolution() {
    return State().renderResolution;
}
bool Application::FullScreen() {
    return State().fullScreen;
}
void Application::SetResolution(int width, int height, bool fullScreen) {
    // Changes only the resolution chosen by the game; CurrentResolution keeps its own value.
    State().renderResolution = {width, height};
    State().fullScreen = fullScreen;
}

void Application::Quit() {
    // Only raises the flag, which whoever runs the frames has to poll through IsQuitRequested. It
    // stays raised until Reset.
    g_QuitRequested.store(true);
}
bool Application::IsQuitRequested() {
    return g_QuitRequested.load();
}

void Application::Reset() {
    // Replaces the paths, platform, quality and display settings in one assignment; the two values
    // kept outside the struct follow separately.
    State() = ApplicationState{};
    s_CurrentResolution = kStartResolution;
    g_QuitRequested.store(false);
}

}  // namespace Engine
