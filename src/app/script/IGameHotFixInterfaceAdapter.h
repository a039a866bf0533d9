#pragma once
/// Lets an interpreted class implement IGameHotFixInterface: each entry operation is looked up once on the
/// instance by name and parameter count (not counting `self`), cached found or not, and then invoked.
#include <memory>
#include <string>

#include "app/script/IGameHotFixInterface.h"
#include "app/script/LuaDomain.h"
#include "app/script/LuaRef.h"

class IGameHotFixInterfaceAdapter {
public:
    /// Sees one interpreted instance as the entry interface.
    class Adaptor final : public IGameHotFixInterface {
    public:
        Adaptor(Script::LuaRef instance, Script::LuaDomain& domain);

        void Start() override;
        void Update() override;
        void OnDestroy() override;
        void OnApplicationQuit() override;
        Variant OnCore2GameDll(const std::string& func, const VariantArray& data) override;
        /// The interpreted object behind the interface.
        const Script::LuaRef& GetInstance() const { return instance; }

    private:
        /// Looks a method up once; the cached result (found or not) answers every later call.
        const Script::LuaRef& Resolve(bool& got, Script::LuaRef& cached, const char* name,
                                      int parameterCount);
        /// Invokes a found method on the instance with the arguments; null when it was not found or failed.
        Variant Invoke(const Script::LuaRef& method, const VariantArray& arguments);

        Script::LuaRef instance;
        Script::LuaDomain* appdomain;
        bool m_bStartGot = false;
        Script::LuaRef m_Start;
        bool m_bUpdateGot = false;
        Script::LuaRef m_Update;
        bool m_bOnDestroyGot = false;
        Script::LuaRef m_OnDestroy;
        bool m_bOnApplicationQuitGot = false;
        Script::LuaRef m_OnApplicationQuit;
        bool m_bOnCore2GameDllGot = false;
        Script::LuaRef m_OnCore2GameDll;
    };

    /// A new adaptor for one interpreted instance.
    static std::unique_ptr<IGameHotFixInterface> CreateAdaptor(Script::LuaRef instance,
                                                               Script::LuaDomain& domain);
};

/// Registers the cross-binding adaptors with a domain.
class AdapterRegister {
public:
    static void RegisterCrossBindingAdaptor(Script::LuaDomain& domain);
};
