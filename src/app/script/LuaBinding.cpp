#include "app/script/LuaBinding.h"

#include <lauxlib.h>

#include <exception>
#include <string>

#include "app/script/LuaDomain.h"
#include "app/script/LuaRef.h"
#include "platform/core/Debug.h"

namespace Script {

namespace {
constexpr const char* HandleMetatable = "tm.ObjectHandle";
constexpr const char* FunctionMetatable = "tm.NativeFunction";
constexpr const char* BoundTableMetatable = "tm.BoundTable";

template <class T>
int CollectUserdata(lua_State* state) {
    static_cast<T*>(lua_touserdata(state, 1))->~T();
    return 0;
}

int HandleEquals(lua_State* state) {
    auto* left = static_cast<ObjectHandle*>(luaL_testudata(state, 1, HandleMetatable));
    auto* right = static_cast<ObjectHandle*>(luaL_testudata(state, 2, HandleMetatable));
    lua_pushboolean(state, left != nullptr && right != nullptr && left->ptr == right->ptr);
    return 1;
}

/// Reading a member that no binding provides: an error while the unbound check is on, nil otherwise.
int BoundTableIndex(lua_State* state) {
    lua_getfield(state, LUA_REGISTRYINDEX, CheckUnboundRegistryKey);
    const bool check = lua_toboolean(state, -1) != 0;
    lua_pop(state, 1);
    if (check && lua_type(state, 2) == LUA_TSTRING) {
        return luaL_error(state, "no binding for member '%s'", lua_tostring(state, 2));
    }
    lua_pushnil(state);
    return 1;
}

void PushHandleUserdata(lua_State* state, const ObjectHandle& handle) {
    void* memory = lua_newuserdatauv(state, sizeof(ObjectHandle), 0);
    new (memory) ObjectHandle(handle);
    if (luaL_newmetatable(state, HandleMetatable)) {
        lua_pushcfunction(state, CollectUserdata<ObjectHandle>);
        lua_setfield(state, -2, "__gc");
        lua_pushcfunction(state, HandleEquals);
        lua_setfield(state, -2, "__eq");
    }
    lua_setmetatable(state, -2);
}

int CallNative(lua_State* state) {
    auto* function = static_cast<NativeFunction*>(lua_touserdata(state, lua_upvalueindex(1)));
    const int count = lua_gettop(state);
    VariantArray arguments;
    arguments.reserve(static_cast<size_t>(count));
    for (int i = 1; i <= count; ++i) {
        arguments.push_back(ToVariant(state, i));
    }
    std::string failure;
    try {
        Variant result = (*function)(arguments);
        PushVariant(state, result);
        return 1;
    } catch (const std::exception& error) {
        failure = error.what();
    }
    return luaL_error(state, "%s", failure.c_str());
}

/// Pushes the table at `name` inside the table on top, creating a bound table when missing.
void PushChildTable(lua_State* state, const std::string& name) {
    lua_pushlstring(state, name.data(), name.size());
    lua_rawget(state, -2);
    if (lua_istable(state, -1)) {
        lua_remove(state, -2);
        return;
    }
    lua_pop(state, 1);
    lua_newtable(state);
    if (luaL_newmetatable(state, BoundTableMetatable)) {
        lua_pushcfunction(state, BoundTableIndex);
        lua_setfield(state, -2, "__index");
    }
    lua_setmetatable(state, -2);
    lua_pushlstring(state, name.data(), name.size());
    lua_pushvalue(state, -2);
    lua_rawset(state, -4);
    lua_remove(state, -2);
}

bool IsSequence(lua_State* state, int index) {
    lua_Integer count = 0;
    lua_pushnil(state);
    while (lua_next(state, index) != 0) {
        lua_pop(state, 1);
        if (!lua_isinteger(state, -1)) {
            lua_pop(state, 1);
            return false;
        }
        ++count;
    }
    return count == static_cast<lua_Integer>(lua_rawlen(state, index));
}
}  // namespace

void PushVariant(lua_State* state, const Variant& value) {
    switch (value.GetKind()) {
        case Variant::Kind::Null:
            lua_pushnil(state);
            return;
        case Variant::Kind::Bool:
            lua_pushboolean(state, value.AsBool() ? 1 : 0);
            return;
        case Variant::Kind::Int:
            lua_pushinteger(state, static_cast<lua_Integer>(value.AsInt()));
            return;
        case Variant::Kind::Double:
            lua_pushnumber(state, value.AsDouble());
            return;
        case Variant::Kind::String:
            lua_pushlstring(state, value.AsString().data(), value.AsString().size());
            return;
        case Variant::Kind::Array: {
            const VariantArray& array = value.AsArray();
            lua_createtable(state, static_cast<int>(array.size()), 0);
            for (size_t i = 0; i < array.size(); ++i) {
                PushVariant(state, array[i]);
                lua_rawseti(state, -2, static_cast<lua_Integer>(i + 1));
            }
            return;
        }
        case Variant::Kind::Object: {
            const ObjectHandle& handle = value.AsObject();
            if (handle.type == LuaValueType && handle.ptr) {
                static_cast<const LuaRef*>(handle.ptr.get())->Push(state);
            } else if (!handle.ptr) {
                lua_pushnil(state);
            } else {
                PushHandleUserdata(state, handle);
            }
            return;
        }
    }
}

Variant ToVariant(lua_State* state, int index) {
    index = lua_absindex(state, index);
    switch (lua_type(state, index)) {
        case LUA_TBOOLEAN:
            return Variant(lua_toboolean(state, index) != 0);
        case LUA_TNUMBER:
            if (lua_isinteger(state, index)) {
                return Variant(static_cast<int64_t>(lua_tointeger(state, index)));
            }
            return Variant(static_cast<double>(lua_tonumber(state, index)));
        case LUA_TSTRING: {
            size_t length = 0;
            const char* text = lua_tolstring(state, index, &length);
            return Variant(std::string(text, length));
        }
        case LUA_TUSERDATA:
            if (auto* handle = static_cast<ObjectHandle*>(luaL_testudata(state, index, HandleMetatable))) {
                return Variant(*handle);
            }
            break;
        case LUA_TTABLE:
            if (!lua_getmetatable(state, index)) {
                if (IsSequence(state, index)) {
                    VariantArray array;
                    const auto length = static_cast<lua_Integer>(lua_rawlen(state, index));
                    for (lua_Integer i = 1; i <= length; ++i) {
                        lua_rawgeti(state, index, i);
                        array.push_back(ToVariant(state, -1));
                        lua_pop(state, 1);
                    }
                    return Variant(std::move(array));
                }
            } else {
                lua_pop(state, 1);
            }
            break;
        case LUA_TNIL:
        case LUA_TNONE:
            return Variant{};
        default:
            break;
    }
    lua_pushvalue(state, index);
    auto ref = std::make_shared<LuaRef>(LuaRef::PopFrom(state));
    return Variant(ObjectHandle{ref, std::string(LuaValueType)});
}

void RegisterFunction(lua_State* state, std::string_view dottedName, NativeFunction function) {
    lua_pushglobaltable(state);
    std::string_view rest = dottedName;
    for (size_t dot = rest.find('.'); dot != std::string_view::npos; dot = rest.find('.')) {
        PushChildTable(state, std::string(rest.substr(0, dot)));
        rest.remove_prefix(dot + 1);
    }
    void* memory = lua_newuserdatauv(state, sizeof(NativeFunction), 0);
    new (memory) NativeFunction(std::move(function));
    if (luaL_newmetatable(state, FunctionMetatable)) {
        lua_pushcfunction(state, CollectUserdata<NativeFunction>);
        lua_setfield(state, -2, "__gc");
    }
    lua_setmetatable(state, -2);
    lua_pushcclosure(state, CallNative, 1);
    lua_pushlstring(state, rest.data(), rest.size());
    lua_insert(state, -2);
    lua_rawset(state, -3);
    lua_pop(state, 1);
}

void PushByPath(lua_State* state, std::string_view dottedName) {
    lua_pushglobaltable(state);
    std::string_view rest = dottedName;
    while (true) {
        const size_t dot = rest.find('.');
        const std::string part(rest.substr(0, dot));
        if (!lua_istable(state, -1)) {
            lua_pop(state, 1);
            lua_pushnil(state);
            return;
        }
        lua_pushlstring(state, part.data(), part.size());
        lua_rawget(state, -2);
        lua_remove(state, -2);
        if (dot == std::string_view::npos) {
            return;
        }
        rest.remove_prefix(dot + 1);
    }
}

Variant CallFunction(LuaDomain& domain, const Variant& function, const VariantArray& arguments) {
    lua_State* state = domain.State();
    const ObjectHandle& handle = function.AsObject();
    if (handle.type != LuaValueType || !handle.ptr) {
        Engine::Debug::LogError("script call: the value is not a Lua function");
        return Variant{};
    }
    static_cast<const LuaRef*>(handle.ptr.get())->Push(state);
    if (!lua_isfunction(state, -1)) {
        lua_pop(state, 1);
        Engine::Debug::LogError("script call: the value is not a Lua function");
        return Variant{};
    }
    for (const Variant& argument : arguments) {
        PushVariant(state, argument);
    }
    if (!domain.ProtectedCall(static_cast<int>(arguments.size()), 1)) {
        return Variant{};
    }
    Variant result = ToVariant(state, -1);
    lua_pop(state, 1);
    return result;
}

}  // namespace Script
