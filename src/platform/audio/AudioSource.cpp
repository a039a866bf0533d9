/*
 * Keeps the play state of sound sources on a frame timer and logs what they do in two journals
 * shared by all sources, one of started names and one of full events. Changes of state, clip or
 * loop end in Retime, which decides whether the timer has to run. When the timer reaches the
 * clip's end, OnTimerEnd puts the source back to stopped at time zero and records the end.
 */
#include "platform/audio/AudioSource.h"

#include <nlohmann/json.hpp>

#include "platform/core/AuthoredFields.h"
#include "platform/core/BoundedJournal.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace Engine {

namespace {
std::vector<std::string>& Starts() {
    static std::vector<std::string> journal;
    return journal;
}
std::vector<AudioSource::Event>& AllEvents() {
    static std::vector<AudioSource::Event> journal;
    return journal;
}
}  // namespace

void AudioSource::Record(EventKind kind) {
    // Without an object the name is empty, and without a transform the position is zero. A blend
    // of 0.99 still counts as not placed.
    Event event{kind, gameObject() != nullptr ? gameObject()->name() : std::string(), spatialBlend >= 1.0f,
                transform() != nullptr ? transform()->position() : Vector3::zero()};
    AppendToJournal(AllEvents(), std::move(event));
}

void AudioSource::Play() {
    m_Playing = true;
    // Playing a source that already plays rewinds it and records a second start, with no stop in
    // between.
    m_Timer.SetTime(0.0f);
    Retime();
    AppendToJournal(Starts(), gameObject() != nullptr ? gameObject()->name() : std::string());
    Record(EventKind::Start);
}

void AudioSource::Stop() {
    // Stopping a paused source still rewinds it but records nothing.
    if (m_Playing)
        Record(EventKind::Stop);
    m_Playing = false;
    m_Timer.SetTime(0.0f);
    Retime();
}

void AudioSource::Pause() {
    if (m_Playing)
        Record(EventKind::Pause);
    m_Playing = false;
    Retime();
}

void AudioSource::UnPause() {
    // On a stopped source this starts playback from zero, recorded as UnPause and not added to the
    // started names.
    if (m_Playing)
        return;
    m_Playing = true;
    Retime();
    Record(EventKind::UnPause);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    m_Clip = std::move(clip);
    Retime();
}

void AudioSource::SetLoop(bool loop) {
    m_Loop = loop;
    Retime();
}

// Authored: "clip": {"name": text, "length": seconds}, "loop": bool.
void AudioSource::Deserialize(const nlohmann::json& fields) {
    Authored::Read(fields, "spatialBlend", spatialBlend);
    Authored::Read(fields, "loop", m_Loop);
    if (const auto* authored = Authored::Find(fields, "clip"); authored != nullptr && authored->is_object()) {
        std::string name;
        float length = 0.0f;
        Authored::Read(*authored, "name", name);
        Authored::Read(*authored, "length", length);
        // A negative or NaN length becomes 0, which Retime treats as unknown, so the source plays
        // until it is stopped.
        m_Clip = std::make_shared<AudioClip>(name, length > 0.0f ? length : 0.0f);
    }
    Retime();
}

void AudioSource::Retime() {
    const bool timed = m_Playing && !m_Loop && m_Clip != nullptr && !(m_Clip->length() <= 0.0f);
    if (timed)
        m_Timer.SetEnd(m_Clip->length());
    SetTiming(timed);
}

void AudioSource::OnTimerEnd() {
    if (!(m_Timer.time() >= m_Timer.end()))
        return;  // a NaN time never reaches the end
    // Cleared before Retime, which would otherwise keep the timer running.
    m_Playing = false;
    m_Timer.SetTime(0.0f);
    Retime();
    Record(EventKind::End);
}

const std::vector<std::string>& AudioSource::Played() {
    return Starts();
}

const std::vector<AudioSource::Event>& AudioSource::Events() {
    return AllEvents();
}

void AudioSource::ClearPlayed() {
    Starts().clear();
    AllEvents().clear();
}

}  // namespace Engine
