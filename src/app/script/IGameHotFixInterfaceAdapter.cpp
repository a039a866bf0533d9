/*
 * Forwards the entry calls to the methods of one Lua object. Each call goes through Resolve, which
 * searches for the method on first use and remembers the outcome, and then through Invoke, which
 * pushes method, instance and arguments, runs them protected and converts the single result. A
 * missing method and a failed call both end as a null Variant. The factory that makes such
 * adaptors is handed to the domain by AdapterRegister.
 */
#include "app/script/IGameHotFixInterfaceAdapter.h"

#include <lua.h>

#include "app/script/LuaBinding.h"

using Script::LuaRef;

// Keeps only the domain's address, so the domain must outlive every call made through the adaptor.
IGameHotFixInterfaceAdapter::Adaptor::Adaptor(LuaRef instanceRef, Script::LuaDomain& domain)
    : instance(std::move(instanceRef)), appdomain(&domain) {}

const LuaRef& IGameHotFixInterfaceAdapter::Adaptor::Resolve(bool& got, LuaRef& cached, const char* name,
                                                            int parameterCount) {
    if (got) {
        return cached;
    }
    // Set before the lookup, so a failure below is final: Update does not repeat a failed search
    // on each call, and a method added to the instance later is not picked up.
    got = true;
    lua_State* state = appdomain->State();
    if (!lua_checkstack(state, 2)) {
        return cached;
    }
    instance.Push(state);
    // The instance's class may raise on unknown members, so the lookup runs protected.
    if (lua_istable(state, -1) && appdomain->ProtectedGetField(-1, name)) {
        if (lua_isfunction(state, -1)) {
            // lua_getinfo with '>' pops the function it describes, so a copy is inspected and the
            // original stays for PopFrom.
            lua_pushvalue(state, -1);
            lua_Debug info{};
            lua_getinfo(state, ">u", &info);
            // Methods declared with ':' count `self` among their parameters.
            if (info.nparams == parameterCount + 1) {
                cached = LuaRef::PopFrom(state);
                lua_pop(state, 1);
                return cached;
            }
        }
        lua_pop(state, 1);
    }
    lua_pop(state, 1);
    return cached;
}

Variant IGameHotFixInterfaceAdapter::Adaptor::Invoke(const LuaRef& method, const VariantArray& arguments) {
    if (!method.IsValid()) {
        return Variant{};
    }
    lua_State* state = appdomain->State();
    if (!lua_checkstack(state, 2)) {
        return Variant{};
    }
    method.Push(state);
    instance.Push(state);
    if (!Script::PushArguments(state, arguments)) {
        // PushArguments has already removed its own values, which leaves the method and the
        // instance.
        lua_pop(state, 2);
        return Variant{};
    }
    // The extra one is `self`: OnCore2GameDll has 2 arguments and is called with 3.
    if (!appdomain->ProtectedCall(static_cast<int>(arguments.size()) + 1, 1)) {
        return Variant{};
    }
    Variant result = Script::ToVariant(state, -1);
    lua_pop(state, 1);
    return result;
}

void IGameHotFixInterfaceAdapter::Adaptor::Start() {
    Invoke(Resolve(m_bStartGot, m_Start, "Start", 0), {});
}

void IGameHotFixInterfaceAdapter::Adaptor::Update() {
    Invoke(Resolve(m_bUpdateGot, m_Update, "Update", 0), {});
}

void IGameHotFixInterfaceAdapter::Adaptor::OnDestroy() {
    Invoke(Resolve(m_bOnDestroyGot, m_OnDestroy, "OnDestroy", 0), {});
}

void IGameHotFixInterfaceAdapter::Adaptor::OnApplicationQuit() {
    Invoke(Resolve(m_bOnApplicationQuitGot, m_OnApplicationQuit, "OnApplicationQuit", 0), {});
}

Variant IGameHotFixInterfaceAdapter::Adaptor::OnCore2GameDll(const std::string& func,
                                                             const VariantArray& data) {
    // The Lua method must declare self plus two parameters; `data` crosses as one list and is not
    // spread into separate arguments.
    return Invoke(Resolve(m_bOnCore2GameDllGot, m_OnCore2GameDll, "OnCore2GameDll", 2),
                  {Variant(func), Variant(data)});
}

std::unique_ptr<IGameHotFixInterface> IGameHotFixInterfaceAdapter::CreateAdaptor(LuaRef instance,
                                                                                 Script::LuaDomain& domain) {
    return std::make_unique<Adaptor>(std::move(instance), domain);
}

void AdapterRegister::RegisterCrossBindingAdaptor(Script::LuaDomain& domain) {
    domain.RegisterEntryAdaptor(&IGameHotFixInterfaceAdapter::CreateAdaptor);
}
