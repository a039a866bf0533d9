#pragma once
/// Attribute ids and the bag of attribute modifiers that buffs, the hero bag and the bonus fill.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>

#include "app/hotfix/HotFixTypeName.h"

namespace BattleDll {

/// Attribute ids: base value, increase per level and total for five attributes, then HP and crits.
enum class PropertyType : std::int32_t {
    None = 0,
    base_intelligence = 1,
    add_intelligence = 2,
    intelligence = 3,
    base_agile = 4,
    add_agile = 5,
    agile = 6,
    base_strength = 7,
    add_strength = 8,
    strength = 9,
    base_spell_resistance = 10,
    add_spell_resistance = 11,
    spell_resistance = 12,
    base_armor = 13,
    add_armor = 14,
    armor = 15,
    base_hp = 16,
    add_hp = 17,
    hp = 18,
    maxHp = 19,
    baoji = 20,
    baojilv = 21,
};

/// Amounts by attribute id; a change replaces the amount of its id. The named ids sit in a fixed table, so
/// storing one never allocates; other ids (a table may name any number) go to a map.
class PropertyData {
public:
    /// The stored amount, 0 when absent.
    std::int64_t GetProperty(PropertyType type) const {
        if (const std::int64_t* value = Named(type))
            return *value;
        auto found = m_Others.find(type);
        return found == m_Others.end() ? 0 : found->second;
    }
    bool HasProperty(PropertyType type) const {
        if (Named(type) != nullptr)
            return (m_StoredNamed >> static_cast<std::uint32_t>(type) & 1u) != 0;
        return m_Others.count(type) != 0;
    }
    /// Stores the amount, replacing (not adding to) an earlier one.
    void ChangeProperty(PropertyType type, std::int64_t value) {
        if (std::int64_t* named = Named(type)) {
            *named = value;
            m_StoredNamed |= std::uint32_t{1} << static_cast<std::uint32_t>(type);
        } else
            m_Others[type] = value;
    }
    /// Removes every amount.
    void Reset() {
        m_Named.fill(0);
        m_StoredNamed = 0;
        m_Others.clear();
    }

    /// Visits every stored (type, value), in type order.
    template <class Visit>
    void ForEachStored(Visit&& visit) const {
        for (std::uint32_t left = m_StoredNamed; left != 0; left &= left - 1) {
            const auto index = static_cast<std::size_t>(__builtin_ctz(left));
            visit(static_cast<PropertyType>(index), m_Named[index]);
        }
        for (const auto& [type, value] : m_Others) visit(type, value);
    }

private:
    static constexpr std::size_t kNamedCount = static_cast<std::size_t>(PropertyType::baojilv) + 1;
    static_assert(kNamedCount <= 32, "one bit of m_StoredNamed per named slot");

    const std::int64_t* Named(PropertyType type) const {
        const auto index = static_cast<std::size_t>(static_cast<std::uint32_t>(type));
        return index < kNamedCount ? &m_Named[index] : nullptr;
    }
    std::int64_t* Named(PropertyType type) {
        return const_cast<std::int64_t*>(static_cast<const PropertyData*>(this)->Named(type));
    }

    // One bit per stored named amount, so that a visit reads only the amounts in use (an amount not stored
    // is 0); the mask and the map's head share the first cache line.
    std::uint32_t m_StoredNamed = 0;
    std::map<PropertyType, std::int64_t> m_Others;
    std::array<std::int64_t, kNamedCount> m_Named{};
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::PropertyType, "BattleDll.PropertyType");
TM_HOTFIX_TYPE_NAME(BattleDll::PropertyData, "BattleDll.PropertyData");
