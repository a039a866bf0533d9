#include "platform/audio/AudioSource.h"

#include <nlohmann/json.hpp>

#include "platform/core/AuthoredFields.h"
#include "platform/core/BoundedJournal.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/time/Time.h"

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
    Event event{kind, gameObject() != nullptr ? gameObject()->name() : std::string(), spatialBlend >= 1.0f,
                transform() != nullptr ? transform()->position() : Vector3::zero()};
    AppendToJournal(AllEvents(), std::move(event));
}

void AudioSource::Play() {
    m_Playing = true;
    SetUpdating(true);
    m_Time = 0.0f;
    AppendToJournal(Starts(), gameObject() != nullptr ? gameObject()->name() : std::string());
    Record(EventKind::Start);
}

void AudioSource::Stop() {
    if (m_Playing)
        Record(EventKind::Stop);
    m_Playing = false;
    m_Time = 0.0f;
}

void AudioSource::Pause() {
    if (m_Playing)
        Record(EventKind::Pause);
    m_Playing = false;
}

void AudioSource::UnPause() {
    if (m_Playing)
        return;
    m_Playing = true;
    SetUpdating(true);
    Record(EventKind::UnPause);
}

// Authored: "clip": {"name": text, "length": seconds}, "loop": bool.
void AudioSource::Deserialize(const nlohmann::json& fields) {
    Authored::Read(fields, "spatialBlend", spatialBlend);
    Authored::Read(fields, "loop", loop);
    if (const auto* authored = Authored::Find(fields, "clip"); authored != nullptr && authored->is_object()) {
        std::string name;
        float length = 0.0f;
        Authored::Read(*authored, "name", name);
        Authored::Read(*authored, "length", length);
        clip = std::make_shared<AudioClip>(name, length > 0.0f ? length : 0.0f);
    }
}

void AudioSource::Update() {
    if (!m_Playing) {
        SetUpdating(false);  // a silent source has nothing to time until Play or UnPause
        return;
    }
    if (loop || clip == nullptr)
        return;
    const float length = ClipLength();
    if (length <= 0.0f)
        return;
    m_Time += Time::deltaTime();
    if (m_Time >= length) {
        m_Playing = false;
        m_Time = 0.0f;
        Record(EventKind::End);
    }
}

float AudioSource::ClipLength() {
    const bool sameOwner = !m_LengthOf.owner_before(clip) && !clip.owner_before(m_LengthOf);
    if (clip.get() != m_LengthClip || !sameOwner) {
        m_LengthOf = clip;
        m_LengthClip = clip.get();
        m_Length = clip->length();
    }
    return m_Length;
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
