#pragma once
/// Developer overlays: a one-line status overlay, the append-only log file, and coloured line bands in the
/// scene.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "platform/core/Color.h"
#include "platform/core/GameObject.h"
#include "platform/core/Vector3.h"

namespace GameDll {

class DebugRenderer {
public:
    /// Engine frame count at the start of the current one-second window.
    static int32_t m_nFrame;
    /// Frames counted in the last completed window.
    static int32_t m_nFPS;
    /// Real time in seconds at which the window closes.
    static float m_fNextFrameTime;
    /// Real time in milliseconds at which the overlay text is rebuilt next.
    static uint32_t m_uNextFPSTime;
    /// The overlay text.
    static std::string m_strFPS;
    /// The line objects made by AddLineObject, in creation order.
    static std::vector<Engine::WeakRef<Engine::GameObject>> m_ListLineObject;

    /// Appends str as one line to the debug log file.
    static void LogError(std::string_view str);
    /// Inside an immediate-mode GUI pass: updates the frame count and the overlay text, then draws it.
    static void OnGUI();
    /// One line object: a vertical band one unit high on the segment, visible from both sides.
    static void AddLineObject(Engine::Vector3 a, Engine::Vector3 b, Engine::Color color);
    /// One line object per pair of consecutive points.
    static void AddLinesObject(const std::vector<Engine::Vector3>& points, Engine::Color color);
    /// Destroys every line object now and empties the list.
    static void ClearLinesObject();

    /// Back to the start values (tests).
    static void Reset();

private:
    static std::string BuildOverlayText(float realtime);
};

}  // namespace GameDll

TM_HOTFIX_TYPE_NAME(GameDll::DebugRenderer, "GameDll.DebugRenderer");
