#pragma once
/// Registers the debug aids' component types under the names scenes use: "ShowFPS", "ZEL.InspectorLog",
/// "TestProfile", "Test.TestIntMath".
class DebugComponents {
public:
    static void Register();
};
