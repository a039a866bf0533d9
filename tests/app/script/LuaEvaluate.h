#pragma once
/// Runs a chunk of Lua on a domain and gives its result as text: "nil", the value's text, or "error: " and
/// the message. The stack is left empty either way.
#include <lauxlib.h>

#include <string>

#include "app/script/LuaDomain.h"

namespace TestSupport {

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
