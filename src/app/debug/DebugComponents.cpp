/*
 * Binds each debug component type to the string it is looked up by; the strings are independent of
 * the C++ names, so renaming a type must leave its string unchanged.
 */
#include "app/debug/DebugComponents.h"

#include "app/debug/DevelopmentComponents.h"
#include "app/debug/EditorLogLine.h"
#include "app/debug/ShowFPS.h"
#include "app/debug/TestCDll.h"
#include "platform/core/ComponentRegistry.h"

void DebugComponents::Register() {
    Engine::ComponentRegistry::Register<ShowFPS>("ShowFPS");
    Engine::ComponentRegistry::Register<ZEL::InspectorLog>("ZEL.InspectorLog");
    Engine::ComponentRegistry::Register<TestProfile>("TestProfile");
    Engine::ComponentRegistry::Register<Test::TestIntMath>("Test.TestIntMath");
    Engine::ComponentRegistry::Register<Assets::Scripts::GameDll::Test::TestCDllCom>(
        "Assets.Scripts.GameDll.Test.TestCDllCom");
}
