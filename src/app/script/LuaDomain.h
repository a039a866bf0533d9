#pragma once
/// The interpreter domain of the hot-update module: one Lua state, the loaded module image and every
/// registration made for it. Every call into Lua goes through ProtectedCall, which logs the traceback of a
/// failure and never lets it end the process.
#include <lua.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/script/IGameHotFixInterface.h"
#include "app/script/LuaRef.h"

namespace Script {

class LuaDomain {
public:
    /// Makes an instance of an interpreted class visible as the entry interface.
    using EntryAdaptorFactory = std::function<std::unique_ptr<IGameHotFixInterface>(LuaRef, LuaDomain&)>;

    LuaDomain();
    ~LuaDomain();
    LuaDomain(const LuaDomain&) = delete;
    LuaDomain& operator=(const LuaDomain&) = delete;

    lua_State* State() const { return m_State.get(); }
    /// The state as routines that may outlive the domain watch it.
    std::weak_ptr<lua_State> WeakState() const { return m_State; }

    /// Loads a module image as text (never as precompiled code); false, logged, when it does not compile.
    /// Its top level runs before the first instantiation, once every binding has been registered.
    bool LoadImage(std::string_view text, const std::string& chunkName);

    /// Calls the function below `arguments` values on the stack. On success leaves `results` values; on
    /// failure logs the message with its traceback at error level, leaves nothing and returns false.
    bool ProtectedCall(int arguments, int results);

    /// Pushes table[name] of the table at `tableIndex`, read through its metamethods, protected. A lookup
    /// that raises reads as absent: false, a warning logged, nothing pushed.
    bool ProtectedGetField(int tableIndex, const char* name);

    /// The switch that refuses calls of compiled members that have no binding: when on, reading a missing
    /// member of a bound class raises an error naming it; when off it reads as nil.
    void SetCheckUnboundMethods(bool check);
    bool CheckUnboundMethods() const;

    /// A new instance of the interpreted class at `fullName` (a table used as the instance's metatable
    /// index); nothing when there is no such class.
    std::optional<LuaRef> Instantiate(std::string_view fullName);

    /// Registers the adaptor that lets interpreted classes implement IGameHotFixInterface.
    void RegisterEntryAdaptor(EntryAdaptorFactory factory) { m_EntryAdaptor = std::move(factory); }
    /// An instance of `fullName` seen as the entry interface; null, with an error logged, when the class is
    /// missing or no adaptor is registered.
    std::unique_ptr<IGameHotFixInterface> InstantiateEntry(std::string_view fullName);

private:
    /// Runs the top level of every loaded image that has not run yet.
    void RunPendingImages();

    std::shared_ptr<lua_State> m_State;
    std::vector<LuaRef> m_PendingImages;
    std::unique_ptr<std::weak_ptr<lua_State>> m_Owner;
    EntryAdaptorFactory m_EntryAdaptor;
};

}  // namespace Script
