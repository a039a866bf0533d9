/*
 * Keeps a process-wide table from slot name to slot, which each slot joins on construction and
 * through which replacements are installed and removed. The table owns neither the slots nor the
 * characters of their names, so both must stay valid while listed.
 */
#include "app/hotfix/SlotRegistry.h"

#include <map>

#include "platform/core/Debug.h"

namespace HotFix {

namespace {
// Built on first use, so slots constructed during static initialisation in any source file find
// the table ready.
std::map<std::string_view, Slot*, std::less<>>& Slots() {
    static std::map<std::string_view, Slot*, std::less<>> slots;
    return slots;
}
}  // namespace

Slot::Slot(std::string_view name) : m_Name(name) {
    SlotRegistry::Register(*this);
}

Variant Slot::Invoke(const Variant& instance, const VariantArray& arguments) const {
    // The local copy keeps the running function alive when it clears or replaces its own slot.
    const SlotFunction function = m_Function;
    return function ? function(instance, arguments) : Variant{};
}

void SlotRegistry::Register(Slot& slot) {
    // emplace keeps the first slot of a name, so Find never returns a later duplicate.
    auto [it, added] = Slots().emplace(slot.Name(), &slot);
    if (!added) {
        Engine::Debug::LogError("hot-patch slot registered twice: " + std::string(slot.Name()));
    }
}

bool SlotRegistry::Set(std::string_view name, SlotFunction function) {
    Slot* slot = Find(name);
    if (slot == nullptr) {
        Engine::Debug::LogError("no hot-patch slot named " + std::string(name));
        return false;
    }
    slot->Set(std::move(function));
    return true;
}

bool SlotRegistry::Clear(std::string_view name) {
    Slot* slot = Find(name);
    if (slot == nullptr) {
        Engine::Debug::LogError("no hot-patch slot named " + std::string(name));
        return false;
    }
    slot->Clear();
    return true;
}

Slot* SlotRegistry::Find(std::string_view name) {
    auto& slots = Slots();
    auto it = slots.find(name);
    return it == slots.end() ? nullptr : it->second;
}

std::vector<std::string> SlotRegistry::Names() {
    std::vector<std::string> names;
    for (const auto& [name, slot] : Slots()) {
        names.emplace_back(name);
    }
    return names;
}

void SlotRegistry::ClearAll() {
    for (auto& [name, slot] : Slots()) {
        slot->Clear();
    }
}

}  // namespace HotFix
