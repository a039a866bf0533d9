#pragma once
/// Development check of the native library: calls into it with a callback, and lets it log through a
/// registered callback.
#include <string>

#include "app/hotfix/HotFixTypeName.h"
#include "fixmath/NativeLibrary.h"
#include "platform/core/Component.h"

namespace Assets::Scripts::GameDll::Test {

/// The native library's test entries.
class test_c_dll {
public:
    static constexpr const char* INTMATHDLL = "test_c_dll";

    /// Calls "test_call_c_func" (1, 0) and then "test_log" through a registered log callback, each
    /// between a start and an end line. Logs an error when the library or an entry is missing.
    void Test();

private:
    NativeLibrary m_Library{INTMATHDLL};
};

/// Runs the native check when it starts.
class TestCDllCom final : public Engine::Component {
public:
    void Start() override;
};

}  // namespace Assets::Scripts::GameDll::Test

TM_HOTFIX_TYPE_NAME(Assets::Scripts::GameDll::Test::test_c_dll, "Assets.Scripts.GameDll.Test.test_c_dll");
TM_HOTFIX_TYPE_NAME(Assets::Scripts::GameDll::Test::TestCDllCom, "Assets.Scripts.GameDll.Test.TestCDllCom");
