/*
 * Update passes through a series of gates: a text and a getter must exist, the interval must have
 * elapsed, and the whole second must differ from the one last shown. Only then is the text
 * rebuilt.
 */
#include "uikit/GameTimeCtrl.h"

#include "app/hotfix/HotFixSlot.h"
#include "app/util/TextTemplate.h"
#include "platform/core/AuthoredFields.h"
#include "platform/time/Time.h"
#include "uikit/AuthoredRefs.h"

void GameTimeCtrl::Deserialize(const nlohmann::json& fields) {
    m_Text = UiKit::Authored::Ref<Engine::Text>(fields, "m_Text");
    Engine::Authored::Read(fields, "m_UpdateInterval", m_UpdateInterval);
    Engine::Authored::Read(fields, "m_TotalTime", m_TotalTime);
    Engine::Authored::Read(fields, "m_Countdown", m_Countdown);
    std::string format;
    Engine::Authored::Read(fields, "m_TextFormat", format);
    // An absent or empty authored format leaves m_TextFormat as it was.
    if (!format.empty())
        m_TextFormat = format;
}

void GameTimeCtrl::Start() {
    TM_HOTFIX_SLOT(GameTimeCtrl, Start, this);
    // Counting from here puts the first reading one interval after Start. The clock is real time,
    // so pausing or scaling game time does not affect it.
    m_LastUpdateTime = Engine::Time::realtimeSinceStartup();
}

void GameTimeCtrl::Update() {
    TM_HOTFIX_SLOT(GameTimeCtrl, Update, this);
    Engine::Text* text = m_Text.Get();
    if (text == nullptr || !m_TextGetter)
        return;
    const float now = Engine::Time::realtimeSinceStartup();
    if (now - m_LastUpdateTime < m_UpdateInterval)
        return;
    m_LastUpdateTime = now;
    // In 64 bits: a total minus a negative reading does not wrap.
    int64_t value = m_TextGetter();
    if (m_Countdown)
        value = static_cast<int64_t>(m_TotalTime) - value;
    // Division drops the fraction toward zero: a total of 10000 less a reading of 2500 leaves
    // 7500, shown as 7.
    const int64_t seconds = value / 1000;
    // The float comparison is exact: the difference of two 32-bit millisecond values is at most
    // about 4.3 million seconds, below the 16.7 million up to which a float holds every whole
    // number.
    if (static_cast<float>(seconds) == m_LastTime)
        return;
    m_LastTime = static_cast<float>(seconds);
    const std::string number = std::to_string(seconds);
    if (!m_TextFormat || m_TextFormat->empty()) {
        text->SetText(number);
    } else {
        text->SetText(GameDll::FormatTextTemplate(*m_TextFormat, {number}));
    }
}
