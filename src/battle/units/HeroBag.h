#pragma once
/// The hero's six-slot equipment bag, its cells and what each item kind does.
#include <cstdint>
#include <memory>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "battle/units/PropertyType.h"

namespace BattleDll {

class Hero;

/// The `t_use` column of an item row: what the item does.
enum class ItemEffType : std::int32_t {
    None = 0,
    AddMoney = 1,
    AddMana = 2,
    AddSkill = 3,
    AddAtk = 4,
    AddAgile = 5,
    AddStrength = 6,
    AddArmor = 7,
    AddHp = 8,
    AddIntelligence = 9,
    AddSpellResistance = 10,
    AddBaoji = 11,
    AddBaojilv = 12,
    ThreeOne = 13,
    Duplex = 14,
};

/// The attribute an item kind raises while it lies in the bag; None for kinds without a bonus.
PropertyType BagBonusOf(std::int32_t use);

/// One slot's content; config id 0 marks an empty cell.
struct BagCell {
    std::int64_t m_EquipCfgId = 0;
    std::int32_t m_SlotId = 0;
    std::int64_t m_Count = 0;
};

/// The bag: a fixed number of slots whose items give their owner bonus attributes.
class HeroBag {
public:
    /// Binds the owner and makes `size` empty (never filled) slots, with a cell ready for each.
    void OnCreate(Hero* actor, std::int32_t size);
    /// One entry per slot; null until the slot is first filled.
    const std::vector<std::unique_ptr<BagCell>>& GetItems() const { return m_EquipCells; }
    std::int32_t GetSlotSize() const { return m_SlotSize; }
    /// The first filled cell holding the item row, else null.
    BagCell* GetEquipByCfgId(std::int64_t equipCfgId) const;
    /// The cell of a slot (null when never filled); logs and gives null outside the bag.
    BagCell* GetEquipBySlot(std::int32_t slot) const;
    /// The first slot whose cell is missing or empty, else -1.
    std::int32_t GetEmptySlot() const;
    bool HasEmptySlot() const;
    /// Stacks `count` items of a row into a slot; false outside the bag or when the slot holds another row.
    bool AddEquip(std::int32_t slot, std::int64_t equipCfgId, std::int64_t count);
    /// Empties a slot's cell (the cell object stays); false outside the bag or for a never-filled slot.
    bool RemoveEquip(std::int32_t slot);
    /// Recomputes the bonuses from the cells in slot order; a later slot replaces an earlier same bonus.
    void OnEquipChanged();
    /// Stores an item kind's bonus amount (replacing an earlier one); kinds without a bonus do nothing.
    void SetUseEff(std::int32_t use, std::int64_t useValue);
    /// The bag's bonus attributes, keyed by total attribute ids.
    const PropertyData& GetPropertyData() const { return m_PropertyData; }

private:
    bool IsOwnersUIUnit() const;

    // The cells, the size and the amounts' head, which the state hash reads every tick, side by side.
    std::vector<std::unique_ptr<BagCell>> m_EquipCells;
    std::int32_t m_SlotSize = 6;
    PropertyData m_PropertyData;
    /// Cells made at creation for the slots not yet filled, so that picking an item does not allocate.
    std::vector<std::unique_ptr<BagCell>> m_SpareCells;
    Hero* m_Owner = nullptr;
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::HeroBag, "BattleDll.HeroBag");
