#pragma once
/// Registers the debug aids' component types under the names scenes use: "ShowFPS", "ZEL.InspectorLog".
class DebugComponents {
public:
    static void Register();
};
