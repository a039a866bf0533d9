#pragma once
/// The module's windows ("UiKit.CanvasWindows.*"): a window made from a loaded UI template under the global
/// canvas, known by its window id; the window's object found by id; the window closed by id.
namespace Script {
class LuaDomain;
}

class WindowBindings {
public:
    static void Register(Script::LuaDomain& domain);
};
