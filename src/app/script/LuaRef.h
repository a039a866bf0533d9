#pragma once
/// A Lua value kept alive in the registry of its state while this object lives. A reference that outlives
/// its state becomes empty instead of dangling.
#include <lauxlib.h>
#include <lua.h>

#include <memory>

namespace Script {

class LuaRef {
public:
    LuaRef() = default;
    /// Pops the value on top of the stack and keeps it. The state must belong to a LuaDomain.
    static LuaRef PopFrom(lua_State* state);
    ~LuaRef() { Release(); }
    LuaRef(LuaRef&& other) noexcept;
    LuaRef& operator=(LuaRef&& other) noexcept;
    LuaRef(const LuaRef&) = delete;
    LuaRef& operator=(const LuaRef&) = delete;

    /// True while the value is kept and its state is alive.
    bool IsValid() const { return m_Ref != LUA_NOREF && m_Ref != LUA_REFNIL && !m_Owner.expired(); }
    /// Pushes the kept value onto `state` (a state or thread of the same domain); nil when empty.
    void Push(lua_State* state) const;

private:
    void Release();
    std::weak_ptr<lua_State> m_Owner;
    int m_Ref = LUA_NOREF;
};

/// Links a state to the owner that LuaRef watches; LuaDomain calls it when it creates its state.
void AttachOwner(lua_State* state, std::weak_ptr<lua_State>* owner);

}  // namespace Script
