#pragma once
/// Developer aids the module calls: a smoothed frame-rate label, an assertion, an inspector line, a
/// stopwatch and the debug-command entry.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/debug/DebugGui.h"
#include "app/debug/EditorLogLine.h"
#include "app/hotfix/HotFixTypeName.h"
#include "platform/core/Object.h"

namespace GameDll {

class DebugHelper {
public:
    /// The label is drawn only while true.
    static bool m_bShow;
    /// Label format; "{0}" is the frame rate.
    static constexpr std::string_view display = "<color=red>{0} FPS</color>";
    /// The last formatted label.
    static std::string m_Fps;
    static DebugTextStyle m_Style;
    /// Smoothed frame duration in milliseconds.
    static float avgDuration;
    /// Weight of the newest frame in the smoothing.
    static constexpr float alpha = 0.01f;
    /// Frames measured so far.
    static int32_t frameCount;
    /// The inspector line, found or created on first use.
    static Engine::WeakRef<ZEL::InspectorLog> m_InspectorLog;

    /// Shows the label at font size 30 with colour markup.
    static void show();
    static void hide();
    /// Inside an immediate-mode GUI pass: when shown, measures the frame and draws the label.
    static void frame();
    /// Adds a frame of deltaTime milliseconds to the smoothed duration; 1000 / average, truncated (0 while
    /// the average is not positive).
    static int32_t GetFps(int32_t deltaTime);
    /// When b is false logs "Check error:" + message ("Check error" for an empty message).
    static void Check(bool b, const std::optional<std::string>& message = std::string());
    /// Accepts "-cmd:" name ["-param:" value]; other text is ignored. No command has an effect here.
    /// Throws std::invalid_argument for an absent text.
    static void Core2GameDllCmd(const std::optional<std::string>& str);
    /// The text becomes the Log of the "InspectorLog" object's component (object and component made when
    /// missing).
    static void LogToInspector(std::string_view log);
    /// Resets and starts the stopwatch.
    static void StartStopwatch();
    /// Stops it; elapsed whole milliseconds.
    static int64_t StopStopwatch();

    /// Back to the start values (tests).
    static void Reset();

private:
    static std::chrono::steady_clock::time_point s_StopwatchStart;
    static int64_t s_StopwatchElapsedMs;
    static bool s_StopwatchRunning;
};

}  // namespace GameDll

TM_HOTFIX_TYPE_NAME(GameDll::DebugHelper, "GameDll.DebugHelper");
