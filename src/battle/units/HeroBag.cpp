/*
 * Keeps equipment in numbered slots and turns the items lying there into attribute bonuses for the
 * owner. OnCreate has to run first, since AddEquip and RemoveEquip refuse a slot that has no entry
 * yet. Both change one cell, rebuild the whole bonus table through OnEquipChanged, and then tell
 * the interface if the owner is the unit it shows. A slot is thus null before its first item, and
 * afterwards keeps its cell, with config id 0 marking it empty.
 */
#include "battle/units/HeroBag.h"

#include <string>

#include "battle/units/BattleUiLink.h"
#include "battle/units/Hero.h"
#include "config/tables/SkillTables.h"
#include "platform/core/Debug.h"

namespace BattleDll {

PropertyType BagBonusOf(std::int32_t use) {
    switch (static_cast<ItemEffType>(use)) {
        case ItemEffType::AddAtk:
        case ItemEffType::AddAgile:
            return PropertyType::agile;
        case ItemEffType::AddStrength:
            return PropertyType::strength;
        case ItemEffType::AddArmor:
            return PropertyType::armor;
        case ItemEffType::AddHp:
            return PropertyType::maxHp;
        case ItemEffType::AddIntelligence:
            return PropertyType::intelligence;
        case ItemEffType::AddSpellResistance:
            return PropertyType::spell_resistance;
        case ItemEffType::AddBaoji:
            return PropertyType::baoji;
        case ItemEffType::AddBaojilv:
            return PropertyType::baojilv;
        default:
            return PropertyType::None;
    }
}

void HeroBag::OnCreate(Hero* actor, std::int32_t size) {
    m_Owner = actor;
    m_SlotSize = size;
    for (std::int32_t i = 0; i < size; ++i) {
        m_EquipCells.emplace_back();
        m_SpareCells.push_back(std::make_unique<BagCell>());
    }
}

// Pass a nonzero id: 0 would match a cell that RemoveEquip has emptied.
BagCell* HeroBag::GetEquipByCfgId(std::int64_t equipCfgId) const {
    for (const auto& cell : m_EquipCells)
        if (cell && cell->m_EquipCfgId == equipCfgId)
            return cell.get();
    return nullptr;
}

BagCell* HeroBag::GetEquipBySlot(std::int32_t slot) const {
    if (slot < 0 || slot >= m_SlotSize) {
        Engine::Debug::LogError("slot error:" + std::to_string(slot));
        return nullptr;
    }
    return m_EquipCells[static_cast<std::size_t>(slot)].get();
}

// Before OnCreate the entry list is shorter than the slot size, so this gives 0 although AddEquip
// still refuses that slot.
std::int32_t HeroBag::GetEmptySlot() const {
    if (static_cast<std::int32_t>(m_EquipCells.size()) < m_SlotSize)
        return static_cast<std::int32_t>(m_EquipCells.size());
    if (m_SlotSize <= 0)
        return -1;
    for (std::int32_t slot = 0; slot < m_SlotSize; ++slot) {
        const BagCell* cell = m_EquipCells[static_cast<std::size_t>(slot)].get();
        if (cell == nullptr || cell->m_EquipCfgId == 0)
            return slot;
    }
    return -1;
}

bool HeroBag::HasEmptySlot() const {
    for (const auto& cell : m_EquipCells)
        if (!cell || cell->m_EquipCfgId == 0)
            return true;
    return false;
}

bool HeroBag::AddEquip(std::int32_t slot, std::int64_t equipCfgId, std::int64_t count) {
    if (slot < 0 || slot >= m_SlotSize || slot >= static_cast<std::int32_t>(m_EquipCells.size())) {
        Engine::Debug::Log("slot error:" + std::to_string(slot));
        return false;
    }
    auto& cell = m_EquipCells[static_cast<std::size_t>(slot)];
    // An existing cell is either empty or holds a row. An emptied cell has count 0, so the
    // addition also sets the first count; a cell with 2 of the same row plus 3 more ends at 5.
    if (cell) {
        if (cell->m_EquipCfgId != 0 && cell->m_EquipCfgId != equipCfgId)
            return false;
        cell->m_EquipCfgId = equipCfgId;
        cell->m_Count += count;
    } else if (!m_SpareCells.empty()) {
        cell = std::move(m_SpareCells.back());
        m_SpareCells.pop_back();
        *cell = BagCell{equipCfgId, slot, count};
    } else {
        cell = std::make_unique<BagCell>(BagCell{equipCfgId, slot, count});
    }
    // The bonuses are rebuilt before the event is raised, so a listener reads the new values.
    OnEquipChanged();
    if (IsOwnersUIUnit())
        BattleUiLink::Events().OnHeroBagAddItem.Raise(m_Owner->GetId(), slot);
    return true;
}

bool HeroBag::RemoveEquip(std::int32_t slot) {
    if (slot < 0 || slot >= m_SlotSize || slot >= static_cast<std::int32_t>(m_EquipCells.size())) {
        Engine::Debug::LogError("slot error:" + std::to_string(slot));
        return false;
    }
    BagCell* cell = m_EquipCells[static_cast<std::size_t>(slot)].get();
    if (cell == nullptr)
        return false;
    cell->m_EquipCfgId = 0;
    cell->m_Count = 0;
    OnEquipChanged();
    if (IsOwnersUIUnit())
        BattleUiLink::Events().OnHeroBagRemoveItem.Raise(m_Owner->GetId(), slot);
    return true;
}

// Starting from a cleared table means a removed item leaves no bonus behind. The stack count is
// not used: 3 items of a row worth 10 armor give 10, and a later slot with another armor item
// worth 15 makes it 15, not 25.
void HeroBag::OnEquipChanged() {
    m_PropertyData.Reset();
    for (const auto& cell : m_EquipCells) {
        if (!cell || cell->m_EquipCfgId == 0)
            continue;
        const auto row = t_itemBean::GetConfig(cell->m_EquipCfgId);
        if (row && row->t_use != 0)
            SetUseEff(row->t_use, row->t_use_value);
    }
}

void HeroBag::SetUseEff(std::int32_t use, std::int64_t useValue) {
    const PropertyType bonus = BagBonusOf(use);
    if (bonus != PropertyType::None)
        m_PropertyData.ChangeProperty(bonus, useValue);
}

bool HeroBag::IsOwnersUIUnit() const {
    return m_Owner != nullptr && BattleUiLink::IsUIUnit(m_Owner->GetId());
}

}  // namespace BattleDll
