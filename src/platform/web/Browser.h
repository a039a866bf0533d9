#pragma once
/// The system browser. Headless there is none: the stand-in logs and remembers the last address opened.
#include <string>

namespace Engine {

class Browser {
public:
    static void OpenURL(const std::string& url);
    static const std::string& LastOpened();
    static void Reset();
};

}  // namespace Engine
