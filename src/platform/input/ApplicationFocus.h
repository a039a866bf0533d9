#pragma once
/// Application focus changes (the app going to and coming back from the background).
#include <functional>

namespace Engine {

class ApplicationFocus {
public:
    using Listener = std::function<void(bool hasFocus)>;
    /// Subscribes; returns the handle for Remove.
    static int Add(Listener listener);
    static void Remove(int handle);
    /// Tells every listener, in subscription order.
    static void Raise(bool hasFocus);
};

}  // namespace Engine
