/*
 * Stands in for a system browser: opening an address logs it and overwrites one process-wide
 * string, which reads as empty after a reset.
 */
#include "platform/web/Browser.h"

#include "platform/core/Debug.h"

namespace Engine {

namespace {
std::string& Last() {
    static std::string last;
    return last;
}
}  // namespace

void Browser::OpenURL(const std::string& url) {
    Debug::Log("open in browser: " + url);
    Last() = url;
}

const std::string& Browser::LastOpened() {
    return Last();
}

void Browser::Reset() {
    Last().clear();
}

}  // namespace Engine
