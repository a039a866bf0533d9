#pragma once
/// A sound source stand-in: it has no clip or mixer output; it keeps its play state and records every start
/// by its object's name, so presentation code that plays sounds can be checked headless.
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace Engine {

class AudioSource final : public Component {
public:
    /// 0 plays flat at the listener, 1 fully placed in the world.
    float spatialBlend = 0.0f;

    /// Starts from the beginning and records the start.
    void Play();
    /// Stops; a later Play starts from the beginning.
    void Stop();
    /// Stops where it is.
    void Pause();
    /// True from Play until Stop or Pause (a stand-in source has no clip that could run out).
    bool isPlaying() const { return m_Playing; }

    /// Object names of the sources started since the last ClearPlayed, in start order (the latest
    /// `JournalLimit` at most).
    static const std::vector<std::string>& Played();
    static void ClearPlayed();

private:
    bool m_Playing = false;
};

}  // namespace Engine
