/*
 * Keeps Lua values in the registry and frees their slots on release. Each reference holds a weak
 * pointer to the state, found through the state's extra space, so AttachOwner has to run before
 * PopFrom can keep anything.
 */
#include "app/script/LuaRef.h"

#include <lauxlib.h>

#include <cstring>
#include <utility>

namespace Script {

namespace {
std::weak_ptr<lua_State>* OwnerOf(lua_State* state) {
    std::weak_ptr<lua_State>* owner = nullptr;
    std::memcpy(&owner, lua_getextraspace(state), sizeof(owner));
    return owner;
}
}  // namespace

void AttachOwner(lua_State* state, std::weak_ptr<lua_State>* owner) {
    std::memcpy(lua_getextraspace(state), &owner, sizeof(owner));
}

LuaRef LuaRef::PopFrom(lua_State* state) {
    LuaRef ref;
    if (std::weak_ptr<lua_State>* owner = OwnerOf(state)) {
        ref.m_Owner = *owner;
        // luaL_ref pops the value; nil yields LUA_REFNIL, which IsValid treats as empty.
        ref.m_Ref = luaL_ref(state, LUA_REGISTRYINDEX);
    } else {
        // Popped here too, so the caller's stack ends the same either way.
        lua_pop(state, 1);
    }
    return ref;
}

LuaRef::LuaRef(LuaRef&& other) noexcept
    : m_Owner(std::move(other.m_Owner)), m_Ref(std::exchange(other.m_Ref, LUA_NOREF)) {}

LuaRef& LuaRef::operator=(LuaRef&& other) noexcept {
    if (this != &other) {
        Release();
        m_Owner = std::move(other.m_Owner);
        m_Ref = std::exchange(other.m_Ref, LUA_NOREF);
    }
    return *this;
}

void LuaRef::Push(lua_State* state) const {
    if (IsValid()) {
        lua_rawgeti(state, LUA_REGISTRYINDEX, m_Ref);
    } else {
        lua_pushnil(state);
    }
}

void LuaRef::Release() {
    // A state that is already closed took its registry along, so there is no slot to free.
    if (auto owner = m_Owner.lock(); owner && m_Ref != LUA_NOREF) {
        luaL_unref(owner.get(), LUA_REGISTRYINDEX, m_Ref);
    }
    m_Owner.reset();
    m_Ref = LUA_NOREF;
}

}  // namespace Script
