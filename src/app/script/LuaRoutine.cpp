/*
 * Drives a Lua coroutine from an engine routine. MakeLuaRoutine puts the function on a new Lua
 * thread, and RunThread resumes it and turns each yield into a wait.
 */
#include "app/script/LuaRoutine.h"

#include <lauxlib.h>

#include <memory>
#include <string>

#include "app/script/LuaDomain.h"
#include "app/script/LuaRef.h"
#include "platform/core/Debug.h"

namespace Script {

namespace {
/// Resumes the thread once per wait until it returns, fails, or its domain goes.
Engine::Routine RunThread(std::weak_ptr<lua_State> owner, lua_State* thread, LuaRef threadRef) {
    while (true) {
        // The lock lasts for one resume only; held across a wait, it would keep the state open
        // after its domain.
        auto state = owner.lock();
        if (!state || !threadRef.IsValid()) {
            co_return;
        }
        int results = 0;
        const int status = lua_resume(thread, state.get(), 0, &results);
        if (status == LUA_OK) {
            co_return;
        }
        if (status != LUA_YIELD) {
            const char* message = lua_tostring(thread, -1);
            // A failed thread's stack is not unwound, so its traceback can still be read here.
            luaL_traceback(state.get(), thread, message != nullptr ? message : "(no message)", 0);
            Engine::Debug::LogError(std::string("script routine error: ") + lua_tostring(state.get(), -1));
            lua_pop(state.get(), 1);
            co_return;
        }
        // The last yielded value decides: yield(0.5) waits half a second, yield(0) or yield() one
        // frame.
        const double seconds = results > 0 && lua_isnumber(thread, -1) ? lua_tonumber(thread, -1) : 0.0;
        lua_pop(thread, results);
        state.reset();
        if (seconds > 0.0) {
            co_await Engine::WaitForSeconds{seconds};
        } else {
            co_await Engine::NextFrame{};
        }
    }
}
}  // namespace

Engine::Routine MakeLuaRoutine(LuaDomain& domain, Variant function) {
    lua_State* state = domain.State();
    lua_State* thread = lua_newthread(state);
    // This reference is what protects the thread from garbage collection.
    LuaRef threadRef = LuaRef::PopFrom(state);
    const ObjectHandle& handle = function.AsObject();
    if (handle.type == "Lua" && handle.ptr) {
        static_cast<const LuaRef*>(handle.ptr.get())->Push(thread);
    } else {
        // Resuming a nil fails, so a wrong handle ends as a logged script error.
        lua_pushnil(thread);
    }
    return RunThread(domain.WeakState(), thread, std::move(threadRef));
}

}  // namespace Script
