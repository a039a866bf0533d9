/*
 * Fetches a clip on the first play request, keeps it, and hands it to an audio source. m_Play
 * records the caller's latest wish while m_Request marks a fetch under way; Update polls that
 * request and OnFetched applies the wish to the clip that arrived. The source may be missing at
 * any point, so each use checks it.
 */
#include "framework/net/WebAudioLoader.h"

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"

namespace ZEL {

void WebAudioLoader::Awake() {
    if (m_AudioSource.Get() == nullptr)
        m_AudioSource = GetComponentInChildren<Engine::AudioSource>(true);
}

void WebAudioLoader::StartPlay() {
    m_Play = true;
    Engine::AudioSource* source = m_AudioSource.Get();
    if (m_WebAudio != nullptr) {
        if (source != nullptr) {
            source->SetClip(m_WebAudio);
            source->Play();
        }
        return;
    }
    if (m_Request != nullptr)
        return;  // already fetching: it plays on arrival
    Engine::WebRequestOptions options;
    options.url = m_AudioURL;
    options.maxBytes = MaxClipBytes;
    options.timeoutMs = FetchTimeoutMs;
    m_Request = Engine::WebRequest::Send(std::move(options));
}

void WebAudioLoader::StopPlay() {
    m_Play = false;
    Engine::AudioSource* source = m_AudioSource.Get();
    if (m_WebAudio != nullptr && source != nullptr) {
        source->SetClip(m_WebAudio);
        source->Stop();
    }
}

// The fetch is polled once per frame, so its end reaches the source on the main thread.
void WebAudioLoader::Update() {
    if (m_Request != nullptr && m_Request->isDone())
        OnFetched();
}

void WebAudioLoader::OnFetched() {
    // Moving the request out empties m_Request before any return, so Update handles an arrival
    // once and, after a failure, the next StartPlay can fetch again.
    const std::shared_ptr<Engine::WebRequest> request = std::move(m_Request);
    if (request->failed()) {
        // With no error text from the request the status code is used, giving for example "HTTP
        // 404".
        const std::string error =
            !request->error().empty() ? request->error() : "HTTP " + std::to_string(request->responseCode());
        Engine::Debug::Log(error + " url:" + m_AudioURL);
        return;
    }
    m_WebAudio = Engine::AudioClip::FromWav(m_AudioURL, request->text());
    Engine::AudioSource* source = m_AudioSource.Get();
    if (source == nullptr)
        return;
    source->SetClip(m_WebAudio);
    if (m_Play)
        source->Play();
    else
        source->Stop();
}

void WebAudioLoader::OnDestroy() {
    if (m_Request != nullptr)
        m_Request->Abort();
    m_Request.reset();
}

}  // namespace ZEL
