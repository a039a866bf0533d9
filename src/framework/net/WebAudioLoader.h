#pragma once
/// Plays a clip fetched from a web address on an audio source: the first StartPlay fetches it, later ones
/// play the fetched clip. A clip of RIFF/WAVE bytes keeps its header's length (it stops by itself at its
/// end); any other keeps the bytes and plays until stopped.
#include <memory>
#include <string>

#include "app/hotfix/HotFixTypeName.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/web/WebRequest.h"

namespace ZEL {

class WebAudioLoader : public Engine::Component {
public:
    /// Largest clip fetched, and the fetch's time limit.
    static constexpr int64_t MaxClipBytes = 32 * 1024 * 1024;
    static constexpr int64_t FetchTimeoutMs = 30000;

    /// The source played on: the audio source on the loader's object (or its children) unless set.
    Engine::WeakRef<Engine::AudioSource> m_AudioSource;
    /// The fetched clip, none until fetched.
    std::shared_ptr<Engine::AudioClip> m_WebAudio;
    /// The clip's address; the audio manager sets it before playing.
    std::string m_AudioURL = "http://127.0.0.1/audio.wav";
    /// Whether the clip should be playing.
    bool m_Play = false;

    /// Plays the fetched clip, or starts fetching it (it plays on arrival while still wanted).
    void StartPlay();
    /// Stops the fetched clip; a fetch under way then only sets the clip on arrival.
    void StopPlay();
    /// True while a fetch is under way.
    bool IsFetching() const { return m_Request != nullptr; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnFetched();

    std::shared_ptr<Engine::WebRequest> m_Request;
};

}  // namespace ZEL

TM_HOTFIX_TYPE_NAME(ZEL::WebAudioLoader, "ZEL.WebAudioLoader");
