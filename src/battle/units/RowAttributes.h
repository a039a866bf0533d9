#pragma once
/// The six attribute pairs that every unit attribute row carries, put on a unit.
#include "battle/units/PropertyEntity.h"

namespace BattleDll {

/// Sets HP, intelligence, agility, strength, spell resistance and armour, each base value with its increase,
/// from a hero, monster or tower attribute row.
template <typename Row>
void ApplyRowAttributes(PropertyEntity& unit, const Row& row) {
    unit.SetBaseProperty(PropertyType::base_hp, row.t_base_hp, row.t_add_hp);
    unit.SetBaseProperty(PropertyType::base_intelligence, row.t_base_intelligence, row.t_add_intelligence);
    unit.SetBaseProperty(PropertyType::base_agile, row.t_base_agile, row.t_add_agile);
    unit.SetBaseProperty(PropertyType::base_strength, row.t_base_strength, row.t_add_strength);
    unit.SetBaseProperty(PropertyType::base_spell_resistance, row.t_base_spellresistance,
                         row.t_add_spellresistance);
    unit.SetBaseProperty(PropertyType::base_armor, row.t_base_armor, row.t_add_armor);
}

}  // namespace BattleDll
