#pragma once
/// One multicast field of the callback table: an ordered list of handlers sharing one signature, never
/// empty. A handler's identity is its handle: removal takes out the most recent entry with the same handle.
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace GameDll {

template <class Signature>
class RenderEventCallback;

template <class R, class... Args>
class RenderEventCallback<R(Args...)> {
public:
    using Function = std::function<R(Args...)>;
    /// A handler; two entries are equal when they hold the same handle.
    using Handler = std::shared_ptr<const Function>;
    using HandlerList = std::vector<Handler>;

    /// A new handler around a callable; keep the handle to remove it later. An empty callable gives null.
    static Handler MakeHandler(Function function) {
        return function ? std::make_shared<const Function>(std::move(function)) : nullptr;
    }

    /// A handler that does nothing and returns the value-initialised result ("" for strings).
    static Handler MakeNoop() {
        return std::make_shared<const Function>([](Args...) { return R(); });
    }

    /// A field holding only its no-op; the no-op comes back whenever the field is set empty.
    explicit RenderEventCallback(Handler noop)
        : m_Noop(std::move(noop)), m_Handlers(std::make_shared<const HandlerList>(HandlerList{m_Noop})) {}

    /// Appends a handler; a null handle is ignored.
    void Add(const Handler& handler) {
        if (!handler) {
            return;
        }
        auto next = std::make_shared<HandlerList>(*m_Handlers);
        next->push_back(handler);
        m_Handlers = std::move(next);
    }

    /// Wraps a plain callable and appends it; returns its handle.
    Handler AddFunction(Function function) {
        Handler handler = MakeHandler(std::move(function));
        Add(handler);
        return handler;
    }

    /// Takes out the most recently added entry with this handle; an absent handle changes nothing. Removing
    /// the last entry puts the no-op back.
    void Remove(const Handler& handler) {
        const HandlerList& current = *m_Handlers;
        const auto found = std::find(current.rbegin(), current.rend(), handler);
        if (!handler || found == current.rend()) {
            return;
        }
        auto next = std::make_shared<HandlerList>(current);
        next->erase(next->begin() + (std::distance(found, current.rend()) - 1));
        Set(std::move(*next));
    }

    /// Replaces the whole list; null handles are dropped, and an empty list installs the no-op.
    void Set(HandlerList handlers) {
        std::erase(handlers, nullptr);
        if (handlers.empty()) {
            handlers.push_back(m_Noop);
        }
        m_Handlers = std::make_shared<const HandlerList>(std::move(handlers));
    }

    /// Replaces the whole list with one handler (the no-op when null).
    void Set(const Handler& handler) { Set(HandlerList{handler}); }

    /// The handlers in call order.
    const HandlerList& Handlers() const { return *m_Handlers; }
    /// This field's shared no-op.
    const Handler& Noop() const { return m_Noop; }

    /// Calls every handler in order; the result is the last handler's. The list is taken once, so handlers
    /// that add, remove or set handlers of this field, or replace the whole table, change only later raises.
    R Raise(Args... args) const {
        const std::shared_ptr<const HandlerList> handlers = m_Handlers;
        const size_t last = handlers->size() - 1;
        for (size_t i = 0; i < last; ++i) {
            (*(*handlers)[i])(args...);
        }
        return (*(*handlers)[last])(args...);
    }

private:
    Handler m_Noop;
    std::shared_ptr<const HandlerList> m_Handlers;
};

}  // namespace GameDll
