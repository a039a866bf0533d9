#pragma once
/// A sound source stand-in: no mixer output, but a clip with a length that runs on frame time, so a source
/// stops by itself at the clip's end (a looping source, or one without clip or clip length, plays until it
/// is stopped). Every start, stop, pause and end is recorded with the source's blend and position.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Vector3.h"

namespace Engine {

class AudioSource final : public Component {
public:
    enum class EventKind { Start, Stop, Pause, UnPause, End };
    struct Event {
        EventKind kind = EventKind::Start;
        std::string object;
        /// Full spatial blend (placed in the world) at the time of the event.
        bool placed = false;
        Vector3 position;
    };

    /// 0 plays flat at the listener, 1 fully placed in the world.
    float spatialBlend = 0.0f;
    std::shared_ptr<AudioClip> clip;
    bool loop = false;

    /// Starts from the beginning and records the start.
    void Play();
    /// Stops; a later Play starts from the beginning.
    void Stop();
    /// Stops where it is; UnPause goes on from there.
    void Pause();
    void UnPause();
    /// True from Play until Stop, Pause or the clip's end.
    bool isPlaying() const { return m_Playing; }
    /// Seconds into the clip.
    float time() const { return m_Time; }

    void Deserialize(const nlohmann::json& fields) override;
    void Update() override;

    /// Object names of the sources started since the last ClearPlayed, in start order (the latest
    /// `JournalLimit` at most).
    static const std::vector<std::string>& Played();
    /// Every start, stop, pause and end since the last ClearPlayed (the latest `JournalLimit` at most).
    static const std::vector<Event>& Events();
    static void ClearPlayed();

private:
    void Record(EventKind kind);
    /// The length of `clip`, read again only when `clip` is another clip than the one last read (a clip's
    /// length is fixed when it is made).
    float ClipLength();

    bool m_Playing = false;
    float m_Time = 0.0f;
    /// The clip last read and its length: a playing source checks the length every frame, and the clip
    /// lies elsewhere on the heap. The weak link keeps the clip's control block, so that a new clip that
    /// takes the old one's address is still told apart.
    std::weak_ptr<AudioClip> m_LengthOf;
    const AudioClip* m_LengthClip = nullptr;
    float m_Length = 0.0f;
};

}  // namespace Engine
