#pragma once
/// The hot-patch slots: one per patchable compiled method, found by name. The module sets a slot to replace
/// the method's body and clears it to restore the compiled behaviour; a change holds from the next call.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/hotfix/Variant.h"

namespace HotFix {

/// A replacement body: receives the instance (null for a static method) and the method's arguments in order;
/// its result becomes the method's result.
using SlotFunction = std::function<Variant(const Variant& instance, const VariantArray& arguments)>;

/// One slot; it registers itself under its name when it is constructed and lives for the process.
class Slot {
public:
    explicit Slot(std::string_view name);
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;

    std::string_view Name() const { return m_Name; }
    /// True while a replacement is installed.
    bool IsSet() const { return static_cast<bool>(m_Function); }
    /// Runs the replacement; a replacement that clears or replaces its own slot while running is safe.
    Variant Invoke(const Variant& instance, const VariantArray& arguments) const;

    void Set(SlotFunction function) { m_Function = std::move(function); }
    void Clear() { m_Function = nullptr; }

private:
    std::string_view m_Name;
    SlotFunction m_Function;
};

/// Every slot of the process by name. Main thread only.
class SlotRegistry {
public:
    /// Installs a replacement; an unknown name logs an error and changes nothing.
    static bool Set(std::string_view name, SlotFunction function);
    /// Removes a replacement; an unknown name logs an error.
    static bool Clear(std::string_view name);
    /// The slot of that name, or null.
    static Slot* Find(std::string_view name);
    /// Names of every registered slot, sorted.
    static std::vector<std::string> Names();
    /// Clears every slot (tests, and a module that goes away).
    static void ClearAll();

private:
    friend class Slot;
    static void Register(Slot& slot);
};

}  // namespace HotFix
