/*
 * Keeps the registrars in one process-wide list, ordered by when each name was first added, and
 * runs them over a domain on request without locking.
 */
#include "app/script/BindingRegistry.h"

#include <utility>
#include <vector>

namespace Script {

namespace {
// Built on first use, so Add works even during static initialisation elsewhere.
std::vector<std::pair<std::string, BindingRegistry::Registrar>>& Registrars() {
    static std::vector<std::pair<std::string, BindingRegistry::Registrar>> registrars;
    return registrars;
}
}  // namespace

void BindingRegistry::Add(const std::string& name, Registrar registrar) {
    for (auto& [existing, function] : Registrars()) {
        if (existing == name) {
            // Replacing in place keeps the name's original position in the run order.
            function = std::move(registrar);
            return;
        }
    }
    Registrars().emplace_back(name, std::move(registrar));
}

void BindingRegistry::RegisterAll(LuaDomain& domain) {
    for (const auto& [name, registrar] : Registrars()) {
        registrar(domain);
    }
}

}  // namespace Script
