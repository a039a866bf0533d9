#pragma once
/// Lua helpers of the binding and host suites: entering a module text and evaluating chunks on its domain.
#include <gtest/gtest.h>
#include <lauxlib.h>

#include <memory>
#include <string>

#include "app/script/IGameHotFixInterfaceAdapter.h"
#include "app/script/LuaDomain.h"

namespace TestSupport {

/// Loads a module text into the domain and instantiates its entry class "GameDll.HotFixLoop"; null (with a
/// test failure) when the text does not load.
inline std::unique_ptr<IGameHotFixInterface> EnterModule(Script::LuaDomain& domain, const char* module) {
    AdapterRegister::RegisterCrossBindingAdaptor(domain);
    EXPECT_TRUE(domain.LoadImage(module, "GameDll"));
    return domain.InstantiateEntry("GameDll.HotFixLoop");
}

/// Runs a chunk of Lua on a domain and gives its result as text: "nil", the value's text, or "error: " and
/// the message. The stack is left empty either way.
inline std::string EvaluateLua(Script::LuaDomain& domain, const std::string& chunk) {
    lua_State* state = domain.State();
    if (luaL_dostring(state, chunk.c_str()) != LUA_OK) {
        std::string error = lua_tostring(state, -1);
        lua_settop(state, 0);
        return "error: " + error;
    }
    std::string text = lua_isnil(state, -1) ? "nil" : luaL_tolstring(state, -1, nullptr);
    lua_settop(state, 0);
    return text;
}

}  // namespace TestSupport
