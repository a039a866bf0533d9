#pragma once
/// A UI widget event: listeners added by code run in the order they were added.
#include <functional>
#include <vector>

namespace Engine {

template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;
    void AddListener(Listener listener) { m_Listeners.push_back(std::move(listener)); }
    void RemoveAllListeners() { m_Listeners.clear(); }
    int GetListenerCount() const { return static_cast<int>(m_Listeners.size()); }
    void Invoke(Args... args) const {
        const auto snapshot = m_Listeners;
        for (const auto& listener : snapshot) listener(args...);
    }

private:
    std::vector<Listener> m_Listeners;
};

}  // namespace Engine
