#pragma once
/// A frame-rate text widget refreshed every m_UpdateInterval seconds of real time.
#include <cstdint>

#include "app/hotfix/HotFixTypeName.h"
#include "platform/core/Component.h"
#include "platform/ui/Graphic.h"

class ShowFPS final : public Engine::Component {
public:
    /// Seconds between refreshes.
    float m_UpdateInterval = 1.0f;
    /// Real time of the last refresh.
    float m_lastInterval = 0.0f;
    /// Frames since then.
    int32_t m_frames = 0;
    /// The widget that shows the rate.
    Engine::Text* m_Text = nullptr;

    void Start() override;
    void Update() override;
};

TM_HOTFIX_TYPE_NAME(ShowFPS, "ShowFPS");
