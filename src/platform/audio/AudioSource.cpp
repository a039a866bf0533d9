#include "platform/audio/AudioSource.h"

#include "platform/core/BoundedJournal.h"
#include "platform/core/GameObject.h"

namespace Engine {

namespace {
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}
}  // namespace

void AudioSource::Play() {
    m_Playing = true;
    AppendToJournal(Journal(), gameObject() != nullptr ? gameObject()->name() : std::string());
}

void AudioSource::Stop() {
    m_Playing = false;
}

void AudioSource::Pause() {
    m_Playing = false;
}

const std::vector<std::string>& AudioSource::Played() {
    return Journal();
}

void AudioSource::ClearPlayed() {
    Journal().clear();
}

}  // namespace Engine
