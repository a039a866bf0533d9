#pragma once
/// A list of handlers called in the order they were added; starts with one shared no-op handler.
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace BattleDll {

/// Handler list of one notice. Handlers are compared by identity of their shared pointer, so the
/// listener keeps the pointer it added to remove it later.
template <typename... Args>
class MulticastEvent {
public:
    using Function = std::function<void(Args...)>;
    using Handler = std::shared_ptr<const Function>;

    /// The no-op handler every new list starts with; one per process and per argument list.
    static const Handler& EmptyHandler() {
        static const Handler empty = std::make_shared<const Function>([](Args...) {});
        return empty;
    }

    /// Wraps a callable into a handler that can later be removed.
    static Handler MakeHandler(Function function) {
        return std::make_shared<const Function>(std::move(function));
    }

    /// Appends a handler; a null handler is ignored.
    void Add(Handler handler) {
        if (handler)
            m_Handlers.push_back(std::move(handler));
    }

    /// Removes the last occurrence of the handler; nothing when it is not listed.
    void Remove(const Handler& handler) {
        auto found = std::find(m_Handlers.rbegin(), m_Handlers.rend(), handler);
        if (found != m_Handlers.rend()) {
            m_Handlers.erase(std::next(found).base());
        } else if (m_StartsWithEmpty && handler == EmptyHandler()) {
            m_StartsWithEmpty = false;
        }
    }

    /// Replaces the whole list by the given handlers (an empty list makes raising a no-op).
    void Set(std::vector<Handler> handlers) {
        m_StartsWithEmpty = false;
        m_Handlers = std::move(handlers);
    }

    /// Number of handlers listed, the shared no-op included.
    int Count() const { return static_cast<int>(m_Handlers.size()) + (m_StartsWithEmpty ? 1 : 0); }

    /// Calls every handler in order of addition. The list is copied first so a handler may edit it.
    void Raise(Args... args) const {
        if (m_Handlers.empty())
            return;  // only the shared no-op, if anything
        const std::vector<Handler> snapshot = m_Handlers;
        for (const Handler& handler : snapshot) (*handler)(args...);
    }

private:
    // The shared no-op is kept as a flag so that a new hub allocates nothing for its lists.
    bool m_StartsWithEmpty = true;
    std::vector<Handler> m_Handlers;
};

}  // namespace BattleDll
