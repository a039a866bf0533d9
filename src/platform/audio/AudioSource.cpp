#include "platform/audio/AudioSource.h"

#include "platform/core/GameObject.h"

namespace Engine {

namespace {
/// The journal keeps the latest starts only, so a long run does not grow it without end.
constexpr size_t kJournalLimit = 1024;

std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}
}  // namespace

void AudioSource::Play() {
    m_Playing = true;
    std::vector<std::string>& journal = Journal();
    if (journal.size() == kJournalLimit)
        journal.erase(journal.begin(), journal.begin() + kJournalLimit / 2);
    journal.push_back(gameObject() != nullptr ? gameObject()->name() : std::string());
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
