#pragma once
/// Attribute ids and the bag of attribute modifiers that buffs, the hero bag and the bonus fill.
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

/// Amounts by attribute id; a change replaces the amount of its id.
class PropertyData {
public:
    /// The stored amount, 0 when absent.
    std::int64_t GetProperty(PropertyType type) const {
        auto found = m_Properties.find(type);
        return found == m_Properties.end() ? 0 : found->second;
    }
    bool HasProperty(PropertyType type) const { return m_Properties.count(type) != 0; }
    /// Stores the amount, replacing (not adding to) an earlier one.
    void ChangeProperty(PropertyType type, std::int64_t value) { m_Properties[type] = value; }
    /// Removes every amount.
    void Reset() { m_Properties.clear(); }

private:
    std::map<PropertyType, std::int64_t> m_Properties;
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::PropertyType, "BattleDll.PropertyType");
TM_HOTFIX_TYPE_NAME(BattleDll::PropertyData, "BattleDll.PropertyData");
