/*
 * Open copies a template under the global canvas and records the copy in one shared table under a
 * fresh id; Close and Find reach the window through that id alone. The table holds weak
 * references, so a window destroyed elsewhere reads as null, and its leftover entry is swept out
 * at the next Open or OpenCount.
 */
#include "uikit/CanvasWindows.h"

#include <map>

#include "app/hotfix/HotFixSlot.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "uikit/UIMarkers.h"

namespace UiKit {

namespace {

// lastId only grows until Reset, so the id of a closed window is not given to a later one.
struct Windows {
    std::map<int32_t, Engine::WeakRef<Engine::GameObject>> open;
    int32_t lastId = 0;
};

Windows& W() {
    static Windows windows;
    return windows;
}

/// Forgets the windows destroyed by other hands.
void DropDestroyed() {
    // Erasing while walking the map is left to std::erase_if, which keeps the iteration valid.
    std::erase_if(W().open, [](const auto& entry) { return entry.second.Get() == nullptr; });
}

}  // namespace

int32_t CanvasWindows::Open(std::shared_ptr<Engine::Asset> windowTemplate, std::string name) {
    TM_HOTFIX_SLOT(UiKit::CanvasWindows, Open, nullptr, windowTemplate, name);
    // The cast gives null both for a missing asset and for one of another type, so one branch
    // handles both and only the message tells them apart.
    const auto objectTemplate = std::dynamic_pointer_cast<Engine::ObjectTemplate>(windowTemplate);
    if (objectTemplate == nullptr) {
        Engine::Debug::LogError("window " + name + ": no window template (the asset is " +
                                (windowTemplate == nullptr ? "missing" : "not an object template") + ")");
        return 0;
    }
    if (name.empty() || name.find('/') != std::string::npos) {
        Engine::Debug::LogError("window \"" + name + "\": a window name must be non-empty and without '/'");
        return 0;
    }
    Engine::Canvas* canvas = CanvasRoot::GlobalCanvas();
    if (canvas == nullptr) {
        Engine::Debug::LogError("window " + name + ": no global canvas (GlobalUI/GlobalCanvas)");
        return 0;
    }
    Engine::GameObject* window = objectTemplate->Instantiate(canvas->transform());
    if (window == nullptr) {
        Engine::Debug::LogError("window " + name + ": its template could not be made");
        return 0;
    }
    window->SetName(name);
    DropDestroyed();
    // The id is taken after every check has passed, so a failed Open uses none. Counting up before
    // use makes the first id 1, which leaves 0 free to mean failure.
    const int32_t id = ++W().lastId;
    W().open[id] = window;
    return id;
}

bool CanvasWindows::Close(int32_t windowId) {
    TM_HOTFIX_SLOT(UiKit::CanvasWindows, Close, nullptr, windowId);
    // Find also answers null for an entry whose object is already gone, so closing such a window
    // takes the error path.
    Engine::GameObject* window = Find(windowId);
    if (window == nullptr) {
        Engine::Debug::LogError("window id " + std::to_string(windowId) + ": no such open window");
        return false;
    }
    // The entry goes first, so the id stops resolving before destruction begins; the pointer taken
    // above still names the object.
    W().open.erase(windowId);
    Engine::Object::Destroy(window);
    return true;
}

Engine::GameObject* CanvasWindows::Find(int32_t windowId) {
    TM_HOTFIX_SLOT(UiKit::CanvasWindows, Find, nullptr, windowId);
    const auto found = W().open.find(windowId);
    return found != W().open.end() ? found->second.Get() : nullptr;
}

int32_t CanvasWindows::OpenCount() {
    TM_HOTFIX_SLOT(UiKit::CanvasWindows, OpenCount, nullptr);
    // Without this sweep, windows destroyed elsewhere would still be counted.
    DropDestroyed();
    return static_cast<int32_t>(W().open.size());
}

void CanvasWindows::Reset() {
    for (auto& [id, window] : W().open) Engine::Object::Destroy(window.Get());
    // A fresh value empties the table and sets lastId back to 0, so the next window gets id 1
    // again.
    W() = Windows{};
}

}  // namespace UiKit
