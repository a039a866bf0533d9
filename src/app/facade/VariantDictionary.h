#pragma once
/// The dictionary the module receives as an object handle: entries kept in insertion order, keys that
/// are scalar values (bool, integer, number or text; an integral number is the same key as the integer).
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "app/hotfix/Variant.h"

class VariantDictionary {
public:
    /// Type name of the object handles that carry a dictionary.
    static constexpr std::string_view HandleType = "VariantDictionary";

    /// Adds an entry; throws std::invalid_argument for a key already present or not a scalar.
    void Add(const Variant& key, Variant value);
    /// Removes the entry of that key; true when there was one.
    bool Remove(const Variant& key);
    /// The value of the key, or none.
    std::optional<Variant> Find(const Variant& key) const;
    bool ContainsKey(const Variant& key) const { return IndexOf(key) >= 0; }
    int Count() const { return static_cast<int>(m_Entries.size()); }
    /// Entries in enumeration order.
    const std::vector<std::pair<Variant, Variant>>& Entries() const { return m_Entries; }

    /// The dictionary a handle carries; null for any other value.
    static VariantDictionary* FromHandle(const Variant& handle);
    /// A new dictionary owned by the handle.
    static Variant NewHandle();

private:
    int IndexOf(const Variant& key) const;

    std::vector<std::pair<Variant, Variant>> m_Entries;
};

TM_HOTFIX_TYPE_NAME(VariantDictionary, "VariantDictionary");
