#pragma once
/// The windows the module makes from loaded UI templates. Each window is a copy of its template under the
/// global canvas ("GlobalUI/GlobalCanvas"), which is kept across scene loads, and the module knows it by a
/// window id that is looked up on every use: an id never reaches a destroyed window.
#include <cstdint>
#include <memory>
#include <string>

#include "app/hotfix/EngineTypes.h"
#include "app/hotfix/HotFixTypeName.h"

namespace Engine {
class Asset;
class GameObject;
}  // namespace Engine

namespace UiKit {

class CanvasWindows {
public:
    /// Makes the window `name` from a loaded object template under the global canvas and answers its id
    /// (from 1). A missing template (none, or an asset that is no object template), a name that is empty or
    /// holds a '/', or no global canvas is a logged error: nothing is made and the answer is 0.
    static int32_t Open(std::shared_ptr<Engine::Asset> windowTemplate, std::string name);
    /// Destroys an open window; an id of no open window (never opened, closed, or destroyed otherwise) is a
    /// logged error and changes nothing.
    static bool Close(int32_t windowId);
    /// The open window's object; null for an id of no open window.
    static Engine::GameObject* Find(int32_t windowId);
    /// Windows open and not destroyed.
    static int32_t OpenCount();
    /// Closes every window and restarts the ids (tests).
    static void Reset();
};

}  // namespace UiKit

TM_HOTFIX_TYPE_NAME(UiKit::CanvasWindows, "UiKit.CanvasWindows");
