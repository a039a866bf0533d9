/*
 * Counts Update calls and, once m_UpdateInterval seconds of real time have passed, shows the
 * average rate over that span.
 */
#include "app/debug/ShowFPS.h"

#include <cmath>
#include <string>

#include "app/hotfix/HotFixSlot.h"
#include "platform/time/Time.h"

void ShowFPS::Start() {
    TM_HOTFIX_SLOT(ShowFPS, Start, this);
    m_lastInterval = Engine::Time::realtimeSinceStartup();
    m_frames = 0;
}

void ShowFPS::Update() {
    TM_HOTFIX_SLOT(ShowFPS, Update, this);
    ++m_frames;
    const float now = Engine::Time::realtimeSinceStartup();
    if (now < m_lastInterval + m_UpdateInterval)
        return;
    // Dividing by the measured span keeps a late refresh correct: 90 frames over 1.5 s give 60.
    const double rate = static_cast<double>(m_frames) / static_cast<double>(now - m_lastInterval);
    // Halves go to the even neighbour.
    if (m_Text != nullptr)
        m_Text->SetText(std::to_string(static_cast<int64_t>(std::nearbyint(rate))));
    m_frames = 0;
    m_lastInterval = now;
}
