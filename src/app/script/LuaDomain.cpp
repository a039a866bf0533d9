/*
 * Owns one Lua state and runs script code on it under protection. Loaded images are compiled at
 * once but only kept as references; the first instantiation runs them, so bindings must be
 * registered before it. An instance is then a fresh table that falls back to its class table, and
 * the entry adaptor wraps it as a compiled interface.
 */
#include "app/script/LuaDomain.h"

#include <lauxlib.h>
#include <lualib.h>

#include "app/script/LuaBinding.h"
#include "platform/core/Debug.h"

namespace Script {

namespace {
/// Message handler of every protected call: the error text followed by the Lua traceback.
int Traceback(lua_State* state) {
    const char* message = lua_tostring(state, 1);
    if (message == nullptr) {
        // Error values need not be strings; luaL_tolstring turns a table or nil into text,
        // honouring __tostring.
        message = luaL_tolstring(state, 1, nullptr);
    }
    luaL_traceback(state, state, message, 1);
    return 1;
}
/// The lookup that ProtectedGetField runs: table at 1, key at 2.
int GetField(lua_State* state) {
    lua_gettable(state, 1);
    return 1;
}
}  // namespace

LuaDomain::LuaDomain() : m_Owner(std::make_unique<std::weak_ptr<lua_State>>()) {
    // The custom deleter closes the state when the last shared owner goes, so a routine that has
    // locked it can finish its step first.
    m_State = std::shared_ptr<lua_State>(luaL_newstate(), [](lua_State* state) { lua_close(state); });
    *m_Owner = m_State;
    // The state keeps a raw pointer to this weak_ptr, which is why it sits on the heap at a fixed
    // address. New Lua threads copy the main thread's extra space, so attaching comes before any
    // thread is made.
    AttachOwner(m_State.get(), m_Owner.get());
    luaL_openlibs(m_State.get());
    SetCheckUnboundMethods(false);
}

LuaDomain::~LuaDomain() = default;

bool LuaDomain::LoadImage(std::string_view text, const std::string& chunkName) {
    lua_State* state = State();
    // The leading "=" makes Lua show the chunk name as it stands in messages.
    const std::string name = "=" + chunkName;
    if (luaL_loadbufferx(state, text.data(), text.size(), name.c_str(), "t") != LUA_OK) {
        Engine::Debug::LogError(std::string("script load error: ") + lua_tostring(state, -1));
        lua_pop(state, 1);
        return false;
    }
    m_PendingImages.push_back(LuaRef::PopFrom(state));
    return true;
}

void LuaDomain::RunPendingImages() {
    // The list is emptied before anything runs, so an image that instantiates a class cannot run
    // the same images again. A failing image is logged, not retried, and the next one still runs.
    std::vector<LuaRef> images = std::move(m_PendingImages);
    m_PendingImages.clear();
    for (const LuaRef& image : images) {
        image.Push(State());
        ProtectedCall(0, 0);
    }
}

bool LuaDomain::ProtectedCall(int arguments, int results) {
    lua_State* state = State();
    // With a function at 2 and one argument at 3, this gives 3 - 1 = 2. The handler is inserted
    // there, the function moves to 3, and removing the handler afterwards leaves just the results
    // or the message.
    const int functionIndex = lua_gettop(state) - arguments;
    if (!lua_checkstack(state, 1)) {
        Engine::Debug::LogError("script call refused: the interpreter stack is full");
        lua_settop(state, functionIndex - 1);
        return false;
    }
    lua_pushcfunction(state, Traceback);
    lua_insert(state, functionIndex);
    const int status = lua_pcall(state, arguments, results, functionIndex);
    lua_remove(state, functionIndex);
    if (status != LUA_OK) {
        const char* message = lua_tostring(state, -1);
        Engine::Debug::LogError(std::string("script error: ") +
                                (message != nullptr ? message : "(no message)"));
        lua_pop(state, 1);
        return false;
    }
    return true;
}

bool LuaDomain::ProtectedGetField(int tableIndex, const char* name) {
    lua_State* state = State();
    // A relative index such as -1 would point elsewhere after the pushes below.
    tableIndex = lua_absindex(state, tableIndex);
    if (!lua_checkstack(state, 3)) {
        Engine::Debug::LogError("script lookup refused: the interpreter stack is full");
        return false;
    }
    lua_pushcfunction(state, GetField);
    lua_pushvalue(state, tableIndex);
    lua_pushstring(state, name);
    if (lua_pcall(state, 2, 1, 0) != LUA_OK) {
        const char* message = lua_tostring(state, -1);
        Engine::Debug::LogWarning(std::string("script lookup of '") + name +
                                  "' failed: " + (message != nullptr ? message : "(no message)"));
        lua_pop(state, 1);
        return false;
    }
    return true;
}

void LuaDomain::SetCheckUnboundMethods(bool check) {
    lua_pushboolean(State(), check ? 1 : 0);
    lua_setfield(State(), LUA_REGISTRYINDEX, CheckUnboundRegistryKey);
}

bool LuaDomain::CheckUnboundMethods() const {
    lua_getfield(State(), LUA_REGISTRYINDEX, CheckUnboundRegistryKey);
    const bool check = lua_toboolean(State(), -1) != 0;
    lua_pop(State(), 1);
    return check;
}

std::optional<LuaRef> LuaDomain::Instantiate(std::string_view fullName) {
    RunPendingImages();
    lua_State* state = State();
    PushByPath(state, fullName);
    if (!lua_istable(state, -1)) {
        lua_pop(state, 1);
        return std::nullopt;
    }
    const int classIndex = lua_gettop(state);
    lua_newtable(state);
    lua_newtable(state);
    lua_pushvalue(state, classIndex);
    // Reads of missing keys fall through to the class, while writes stay in the instance.
    lua_setfield(state, -2, "__index");
    lua_setmetatable(state, -2);
    LuaRef instance = LuaRef::PopFrom(state);
    lua_pop(state, 1);
    return instance;
}

std::unique_ptr<IGameHotFixInterface> LuaDomain::InstantiateEntry(std::string_view fullName) {
    if (!m_EntryAdaptor) {
        Engine::Debug::LogError("no adaptor registered for IGameHotFixInterface");
        return nullptr;
    }
    std::optional<LuaRef> instance = Instantiate(fullName);
    if (!instance) {
        Engine::Debug::LogError("script class not found: " + std::string(fullName));
        return nullptr;
    }
    return m_EntryAdaptor(std::move(*instance), *this);
}

}  // namespace Script
