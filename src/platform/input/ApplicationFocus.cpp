/*
 * Keeps the focus listeners in one process-wide list that is appended to, filtered by handle and
 * walked on each focus change.
 */
#include "platform/input/ApplicationFocus.h"

#include <utility>
#include <vector>

namespace Engine {

namespace {

struct Entry {
    int handle;
    ApplicationFocus::Listener listener;
};

std::vector<Entry>& Listeners() {
    static std::vector<Entry> listeners;
    return listeners;
}

}  // namespace

int ApplicationFocus::Add(Listener listener) {
    static int next = 0;
    Listeners().push_back({++next, std::move(listener)});
    return next;
}

void ApplicationFocus::Remove(int handle) {
    auto& listeners = Listeners();
    std::erase_if(listeners, [handle](const Entry& entry) { return entry.handle == handle; });
}

void ApplicationFocus::Raise(bool hasFocus) {
    // Walking a copy lets a listener call Add or Remove without invalidating the loop; such
    // changes take effect from the next Raise.
    const auto snapshot = Listeners();
    for (const auto& entry : snapshot) entry.listener(hasFocus);
}

}  // namespace Engine
