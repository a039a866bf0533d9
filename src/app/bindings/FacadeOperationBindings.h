#pragma once
/// The module's bindings of the facade's scene, UI and module operations, each bound from its signature
/// (objects and components cross as handles, vectors as float arrays, Lua functions as callbacks).
namespace Script {
class LuaDomain;
}

class FacadeOperationBindings {
public:
    /// Absence, activity, transforms, copies, components and the scene lookup by name.
    static void RegisterObjects(Script::LuaDomain& domain);
    /// Text widgets, layout and look, list widgets, UI event hooks and the UI camera.
    static void RegisterUI(Script::LuaDomain& domain);
    /// The widget kit: buttons, toggles, tabs, lists, drag, gray, model views, the slider, rich text, the
    /// timer text and the sprite animation.
    static void RegisterWidgets(Script::LuaDomain& domain);
    /// Named module calls, windows, untyped lists, render settings, battle helpers, ads and analytics.
    static void RegisterModule(Script::LuaDomain& domain);
};
