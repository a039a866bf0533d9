#pragma once
/// An item lying on the map.
#include <cstdint>

#include "app/hotfix/HotFixTypeName.h"
#include "battle/units/Entity.h"

namespace BattleDll {

/// A dropped item: its row, count, owner and spawn time.
class PickableItem : public Entity, public IMapItem {
public:
    UnitKind GetUnitKind() const override { return UnitKind::Item; }
    IMapItem* AsMapItem() override { return this; }
    void SetItemCfgId(std::int64_t id) override { m_ItemCfgId = id; }
    void SetItemCount(std::int64_t count) override { m_ItemCount = count; }
    void SetOwnerId(std::int32_t id) override { m_OwnerId = id; }
    /// Makes the render object of a resource type through the presentation's maker.
    void CreateItemRender(std::int32_t resType) override;
    /// Records the battle time as the spawn time.
    void InitInstance() override;
    /// Removes itself from the registry once its lifetime has passed.
    void Update(std::int32_t dt) override;
    bool CanbeSelect() const override { return true; }
    /// True once the owner's head start is over: anybody may pick it.
    bool IsAllCanPick() const;
    /// True once the item is old enough for its owner's own pick.
    bool IsOwnCanPick() const;
    std::int32_t GetSpawnTime() const { return m_SpawnTime; }
    std::int64_t GetItemCfgId() const { return m_ItemCfgId; }
    std::int64_t GetItemCount() const { return m_ItemCount; }
    std::int32_t GetOwnerId() const { return m_OwnerId; }
    /// Reach of the pick-item command, in mm (strictly less).
    std::int32_t GetPickRange() const { return m_PickRange; }
    std::int32_t GetOwnerTime() const { return m_OwnerTime; }
    std::int32_t GetNotPickShowTime() const { return m_NotPickShowTime; }
    std::int32_t GetDestroyTime() const { return m_DestroyTime; }

private:
    [[no_unique_address]] StatePartMark m_ItemPart{*this, StatePart::Item};
    std::int64_t m_ItemCfgId = 0;
    std::int64_t m_ItemCount = 0;
    std::int32_t m_OwnerId = 0;
    std::int32_t m_SpawnTime = 0;
    std::int32_t m_OwnerTime = 5000;
    std::int32_t m_NotPickShowTime = 1000;
    std::int32_t m_DestroyTime = 30000;
    std::int32_t m_PickRange = 3000;
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::PickableItem, "BattleDll.PickableItem");
