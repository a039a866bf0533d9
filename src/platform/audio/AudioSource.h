#pragma once
/// A sound source stand-in: no mixer output, but a clip with a length that runs on frame time, so a source
/// stops by itself at the clip's end (a looping source, or one without clip or clip length, plays until it
/// is stopped, its time held). The time runs on the component's frame timer, so a playing source is not
/// updated: it ends in the frame step before the Update pass. Every start, stop, pause and end is recorded
/// with the source's blend and position.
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
    const std::shared_ptr<AudioClip>& clip() const { return m_Clip; }
    /// Swapping the clip while playing goes on from the time reached, up to the new clip's length.
    void SetClip(std::shared_ptr<AudioClip> clip);
    bool loop() const { return m_Loop; }
    void SetLoop(bool loop);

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
    float time() const { return m_Timer.time(); }

    void Deserialize(const nlohmann::json& fields) override;

    /// Object names of the sources started since the last ClearPlayed, in start order (the latest
    /// `JournalLimit` at most).
    static const std::vector<std::string>& Played();
    /// Every start, stop, pause and end since the last ClearPlayed (the latest `JournalLimit` at most).
    static const std::vector<Event>& Events();
    static void ClearPlayed();

private:
    void Record(EventKind kind);
    /// Runs the timer while the source plays a clip of known length that does not loop, up to that length
    /// (a clip's length is fixed when it is made).
    void Retime();
    FrameTimer* OwnTimer() override { return &m_Timer; }
    void OnTimerEnd() override;

    bool m_Playing = false;
    bool m_Loop = false;
    FrameTimer m_Timer;
    std::shared_ptr<AudioClip> m_Clip;
};

}  // namespace Engine
