/*
 * Tracks which audio listener is in effect and keeps a journal of switches. Enabling moves a
 * listener to the back of a shared order, and Current searches that order from the back. The order
 * holds weak references, so it keeps no listener alive.
 */
#include "platform/audio/AudioListener.h"

#include <algorithm>

#include "platform/core/BoundedJournal.h"
#include "platform/core/GameObject.h"

namespace Engine {

namespace {
std::vector<AudioListener::Switch>& Switches() {
    static std::vector<AudioListener::Switch> journal;
    return journal;
}
// Listeners by the order they were last enabled in; destroyed ones leave.
std::vector<WeakRef<AudioListener>>& Order() {
    static std::vector<WeakRef<AudioListener>> order;
    return order;
}
// Erasing before appending keeps a listener in the order at most once, and drops expired
// references along the way.
void MoveToBack(AudioListener* listener) {
    auto& order = Order();
    std::erase_if(order, [listener](const WeakRef<AudioListener>& held) {
        return held.Get() == nullptr || held.Get() == listener;
    });
    order.emplace_back(listener);
}
}  // namespace

void AudioListener::SetListening(bool enabled) {
    SetEnabled(enabled);
    // Done here as well as in OnEnable, so a listener that was already enabled still becomes the
    // latest.
    if (enabled)
        MoveToBack(this);
    AppendToJournal(Switches(),
                    Switch{gameObject() != nullptr ? gameObject()->name() : std::string(), enabled});
}

void AudioListener::OnEnable() {
    MoveToBack(this);
}

void AudioListener::OnDestroy() {
    std::erase_if(Order(), [this](const WeakRef<AudioListener>& held) {
        return held.Get() == nullptr || held.Get() == this;
    });
}

// Disabled listeners keep their place and are skipped. If A and then B were enabled, disabling B
// makes A current again.
AudioListener* AudioListener::Current() {
    const auto& order = Order();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        AudioListener* listener = it->Get();
        if (listener != nullptr && listener->isActiveAndEnabled())
            return listener;
    }
    return nullptr;
}

const std::vector<AudioListener::Switch>& AudioListener::Journal() {
    return Switches();
}

void AudioListener::ClearJournal() {
    Switches().clear();
}

}  // namespace Engine
