#pragma once
/// Bindings that subsystems offer to the hot-update module. Each subsystem adds its registrar once (before
/// the module loads); the interpreter host runs every registrar on its domain, in the order added.
#include <functional>
#include <string>

namespace Script {

class LuaDomain;

class BindingRegistry {
public:
    using Registrar = std::function<void(LuaDomain&)>;
    /// Adds a registrar under a name; adding a name again replaces its registrar.
    static void Add(const std::string& name, Registrar registrar);
    /// Runs every registrar on the domain.
    static void RegisterAll(LuaDomain& domain);
};

}  // namespace Script
