/*
 * Blends a slider's value linearly over frame time. PlayForward records the play and writes a
 * value at once; Update then advances it and leaves the update pass when the end is reached.
 */
#include "platform/ui/SliderTween.h"

#include <algorithm>

#include "platform/core/BoundedJournal.h"
#include "platform/time/Time.h"
#include "platform/ui/Graphic.h"

namespace Engine {

void SliderTween::PlayForward(float from, float to, float duration) {
    m_Current = {from, to, duration};
    AppendToJournal(m_Plays, m_Current);
    m_Elapsed = 0.0f;
    // A duration of 0 or less never counts as playing, so Update does not divide by it and the end
    // value is written right here.
    m_Playing = duration > 0.0f;
    SetUpdating(m_Playing);
    Apply(m_Playing ? 0.0f : 1.0f);
}

void SliderTween::Update() {
    if (!m_Playing) {
        SetUpdating(false);  // at rest until the next play
        return;
    }
    m_Elapsed += Time::deltaTime();
    const float k = std::clamp(m_Elapsed / m_Current.duration, 0.0f, 1.0f);
    Apply(k);
    if (k >= 1.0f) {
        m_Playing = false;
        SetUpdating(false);
    }
}

Slider* SliderTween::Target() {
    if (target.Get() == nullptr)
        target = GetComponent<Slider>();
    return target.Get();
}

void SliderTween::Apply(float k) {
    if (Slider* slider = Target())
        slider->SetValue(m_Current.from + (m_Current.to - m_Current.from) * k);
}

}  // namespace Engine
