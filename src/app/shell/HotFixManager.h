#pragma once
/// The interpreter host of the hot-update module: loads the joined image into a Lua domain, registers the
/// core's bindings and enters the module's entry class through its adaptor.
#include <memory>
#include <string>

#include "app/script/IGameHotFixInterface.h"
#include "app/script/LuaDomain.h"

class HotFixManager {
public:
    HotFixManager();
    /// Clears every hot-patch slot the module set: they call into this host's domain.
    ~HotFixManager();

    /// Loads the module, registers the bindings (shell, design tables, facade, then the subsystems'),
    /// instantiates dllName + ".HotFixLoop" and calls its Start; a failed load logs "script dll load err" and
    /// starts nothing.
    void Init(const std::string& dllName);
    /// Reads the three pieces, joins them and loads the image into the domain (made on first use).
    bool Load();
    /// The registrations every domain needs before the module's classes can be entered.
    static void InitScript(Script::LuaDomain& domain);
    /// Every operation the module can reach (module/OPERATIONS.md lists them).
    static void RegisterBindings(Script::LuaDomain& domain);

    void Update();
    void Destroy();
    void OnApplicationQuit();
    /// The module's answer, or null without an entry object.
    Variant OnCore2GameDll(const std::string& func, const VariantArray& data);

    /// True once the entry object exists.
    bool HasEntry() const { return static_cast<bool>(m_HotFixDll); }
    /// The domain, or null before the first successful read.
    Script::LuaDomain* GetDomain() const { return m_Assembly.get(); }

private:
    // Declared first, destroyed last: the entry object refers to the domain.
    std::unique_ptr<Script::LuaDomain> m_Assembly;
    std::unique_ptr<IGameHotFixInterface> m_HotFixDll;
};
