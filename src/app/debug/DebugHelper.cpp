/*
 * Keeps the state of several independent developer aids in static members: a frame-rate label, a
 * check, an inspector line and a stopwatch. For the label, show sets the style and the flag, and
 * each later call of frame measures, formats and draws. Reset returns everything to its start
 * values between uses.
 */
#include "app/debug/DebugHelper.h"

#include <stdexcept>

#include "app/hotfix/HotFixSlot.h"
#include "app/util/TextTemplate.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/time/Time.h"

namespace GameDll {

bool DebugHelper::m_bShow = false;
std::string DebugHelper::m_Fps;
DebugTextStyle DebugHelper::m_Style;
float DebugHelper::avgDuration = 0.0f;
int32_t DebugHelper::frameCount = 0;
Engine::WeakRef<ZEL::InspectorLog> DebugHelper::m_InspectorLog;
std::chrono::steady_clock::time_point DebugHelper::s_StopwatchStart;
int64_t DebugHelper::s_StopwatchElapsedMs = 0;
bool DebugHelper::s_StopwatchRunning = false;

void DebugHelper::show() {
    TM_HOTFIX_SLOT(GameDll::DebugHelper, show, nullptr);
    m_bShow = true;
    // The style is set only here; setting m_bShow directly would draw with whatever style is
    // stored, and with the default one the colour markup would appear as text.
    m_Style.fontSize = 30.0f;
    m_Style.richText = true;
}

void DebugHelper::hide() {
    TM_HOTFIX_SLOT(GameDll::DebugHelper, hide, nullptr);
    m_bShow = false;
}

void DebugHelper::frame() {
    TM_HOTFIX_SLOT(GameDll::DebugHelper, frame, nullptr);
    // Hidden frames are not measured either, so after a pause the average continues from its old
    // value.
    if (!m_bShow)
        return;
    // Truncates to whole milliseconds: a frame of 16.7 ms counts as 16, which alone would read as
    // 62 FPS.
    const auto duration = static_cast<int32_t>(Engine::Time::deltaTime() * 1000.0f);
    m_Fps = FormatTextTemplate(display, {std::to_string(GetFps(duration))});
    DrawDebugText(m_Fps.c_str(), m_Style);
}

int32_t DebugHelper::GetFps(int32_t deltaTime) {
    TM_HOTFIX_SLOT(GameDll::DebugHelper, GetFps, nullptr, deltaTime);
    ++frameCount;
    // The first frame seeds the average, which would otherwise climb slowly from 0 and show far
    // too high a rate. Later frames weigh 1%: an average of 16 and a frame of 26 give 0.26 + 15.84
    // = 16.1, shown as 62.
    if (frameCount == 1) {
        avgDuration = static_cast<float>(deltaTime);
    } else {
        avgDuration = alpha * static_cast<float>(deltaTime) + (1.0f - alpha) * avgDuration;
    }
    if (avgDuration <= 0.0f)
        return 0;
    return static_cast<int32_t>(1000.0f / avgDuration);
}

void DebugHelper::Check(bool b, const std::optional<std::string>& message) {
    TM_HOTFIX_SLOT(GameDll::DebugHelper, Check, nullptr, b, message);
    if (b)
        return;
    // Builds without an editor have no pause to enter; the error line is the whole effect.
    if (message && message->empty()) {
        Engine::Debug::LogError("Check error");
        return;
    }
    // An absent message still logs the colon with nothing after it, unlike an empty one.
    Engine::Debug::LogError("Check error:" + message.value_or(std::string()));
}

void DebugHelper::Core2GameDllCmd(const std::optional<std::string>& str) {
    TM_HOTFIX_SLOT(GameDll::DebugHelper, Core2GameDllCmd, nullptr, str);
    if (!str)
        throw std::invalid_argument("Core2GameDllCmd: str is null");
    // Text without "-cmd" at its start is ignored; no command name is bound to an action in this build.
}

void DebugHelper::LogToInspector(std::string_view log) {
    TM_HOTFIX_SLOT(GameDll::DebugHelper, LogToInspector, nullptr, log);
    // The component is looked up by object name only while no reference is held, so an
    // InspectorLog object already in the scene is reused rather than doubled.
    if (!m_InspectorLog) {
        Engine::GameObject* holder = Engine::GameObject::Find("InspectorLog");
        if (holder == nullptr)
            holder = Engine::GameObject::Create("InspectorLog");
        ZEL::InspectorLog* component = holder->GetComponent<ZEL::InspectorLog>();
        if (component == nullptr)
            component = holder->AddComponent<ZEL::InspectorLog>();
        m_InspectorLog = component;
    }
    m_InspectorLog->Log = std::string(log);
}

void DebugHelper::StartStopwatch() {
    TM_HOTFIX_SLOT(GameDll::DebugHelper, StartStopwatch, nullptr);
    s_StopwatchStart = std::chrono::steady_clock::now();
    s_StopwatchElapsedMs = 0;
    s_StopwatchRunning = true;
}

int64_t DebugHelper::StopStopwatch() {
    TM_HOTFIX_SLOT(GameDll::DebugHelper, StopStopwatch, nullptr);
    // Only the first stop after a start measures; further stops return the same stored value, and
    // a stop without any start returns 0.
    if (s_StopwatchRunning) {
        s_StopwatchElapsedMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now() - s_StopwatchStart)
                                   .count();
        s_StopwatchRunning = false;
    }
    return s_StopwatchElapsedMs;
}

void DebugHelper::Reset() {
    TM_HOTFIX_SLOT(GameDll::DebugHelper, Reset, nullptr);
    m_bShow = false;
    m_Fps.clear();
    m_Style = DebugTextStyle{};
    avgDuration = 0.0f;
    frameCount = 0;
    m_InspectorLog = {};
    // The start time can stay as it is, since it is read only while running and StartStopwatch
    // sets it first.
    s_StopwatchElapsedMs = 0;
    s_StopwatchRunning = false;
}

}  // namespace GameDll
