/*
 * Runs a dropped item's life by its age in battle time. InitInstance stamps the spawn time, the
 * two pick tests compare the age with their own limits, and Update removes the item at the end.
 */
#include "battle/units/PickableItem.h"

#include "app/hotfix/HotFixSlot.h"
#include "config/ConfigTables.h"
#include "space/entity/IBattle.h"
#include "space/entity/RenderObjectMaker.h"
#include "space/registry/ObjectManager.h"

namespace BattleDll {

void PickableItem::CreateItemRender(std::int32_t resType) {
    TM_HOTFIX_SLOT(BattleDll::PickableItem, CreateItemRender, this, resType);
    // The item id must be set first; an unknown one gives an empty render name.
    const auto row = t_itemBean::GetConfig(m_ItemCfgId);
    SetResource(RenderObjectMaker::Create(resType, m_EntityType, GetId(), row ? row->t_render : ""));
}

void PickableItem::InitInstance() {
    TM_HOTFIX_SLOT(BattleDll::PickableItem, InitInstance, this);
    const IBattle* battle = IBattle::GetRunning();
    m_SpawnTime = battle ? battle->GetBattleTime() : 0;
}

void PickableItem::Update(std::int32_t dt) {
    TM_HOTFIX_SLOT(BattleDll::PickableItem, Update, this, dt);
    Entity::Update(dt);
    // An item aged 29999 stays; at 30000 it goes.
    if (IBattle::RunningBattleTime() - m_SpawnTime < m_DestroyTime)
        return;
    // Kept as the last step, since removal destroys this item.
    if (ObjectManager* registry = IBattle::RunningRegistry())
        registry->RemoveItem(this, true);
}

bool PickableItem::IsAllCanPick() const {
    return IBattle::RunningBattleTime() - m_SpawnTime >= m_OwnerTime;
}

bool PickableItem::IsOwnCanPick() const {
    return IBattle::RunningBattleTime() - m_SpawnTime >= m_NotPickShowTime;
}

}  // namespace BattleDll
