#pragma once
/// The immediate-mode GUI of the debug views, run headless: one context, a fixed display size, and draw
/// lists that the caller (a renderer, or a test) reads after each frame.
#include <imgui.h>

#include "app/hotfix/HotFixTypeName.h"

namespace GameDll {

class DebugGui {
public:
    /// Creates the context on first use and starts a frame of the given size and duration.
    static void BeginFrame(float displayWidth, float displayHeight, float deltaSeconds);
    /// Ends the frame; the draw data stays valid until the next BeginFrame.
    static ImDrawData* EndFrame();
    /// Destroys the context (tests, shutdown).
    static void Shutdown();
};

/// A style of immediate-mode text: its font size in pixels and whether colour markup is interpreted.
struct DebugTextStyle {
    float fontSize = 13.0f;
    bool richText = false;
};

/// Draws one text with the style; with rich text on, "<color=NAME>" ... "</color>" colours its inside
/// (names red, green, blue, yellow, white, black, or #RRGGBB) and the markup itself is not shown.
void DrawDebugText(const char* text, const DebugTextStyle& style);

}  // namespace GameDll

TM_HOTFIX_TYPE_NAME(GameDll::DebugGui, "GameDll.DebugGui");
