/*
 * Calls the native library's entries when a component starts and writes what comes back to the
 * engine log. Data returns through two plain functions, one taking a record pointer, the other a
 * text with its length.
 */
#include "app/debug/TestCDll.h"

#include <cstdint>

#include "app/hotfix/EngineTypes.h"
#include "app/hotfix/HotFixSlot.h"
#include "platform/core/Debug.h"

namespace Assets::Scripts::GameDll::Test {

namespace {

/// The native record handed to the call's callback.
struct TestRecord {
    int32_t a;
    int32_t b;
};

using RecordCallback = void (*)(const TestRecord*);
using LogCallback = void (*)(const char*, int32_t);

void OnRecord(const TestRecord* record) {
    Engine::Debug::Log("test_call_c_func a = " + std::to_string(record->a) +
                       ", b = " + std::to_string(record->b));
}

void OnNativeLog(const char* text, int32_t length) {
    // The length bounds the copy, so no terminator is needed; a negative one becomes 0 instead of
    // a huge size_t.
    Engine::Debug::Log(std::string(text, static_cast<size_t>(length < 0 ? 0 : length)));
}

}  // namespace

void test_c_dll::Test() {
    TM_HOTFIX_SLOT(Assets::Scripts::GameDll::Test::test_c_dll, Test, this);
    try {
        // A NativeLibraryError skips all later steps, so a start line without its end line tells
        // which half stopped.
        Engine::Debug::Log("test_call_c_func start");
        m_Library.EntryAs<void (*)(int32_t, int32_t, RecordCallback)>("test_call_c_func")(1, 0, &OnRecord);
        Engine::Debug::Log("test_call_c_func end");
        Engine::Debug::Log("test_log start");
        // Registered before test_log runs, so that its output has a callback to reach.
        m_Library.EntryAs<void (*)(LogCallback)>("reg_log_func")(&OnNativeLog);
        m_Library.EntryAs<void (*)()>("test_log")();
        Engine::Debug::Log("test_log end");
    } catch (const NativeLibraryError&) {
        // The library has logged what is missing; the check stops there.
    }
}

void TestCDllCom::Start() {
    TM_HOTFIX_SLOT(Assets::Scripts::GameDll::Test::TestCDllCom, Start, this);
    test_c_dll().Test();
}

}  // namespace Assets::Scripts::GameDll::Test
