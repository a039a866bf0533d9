#include "battle/units/PickableItem.h"

#include "app/hotfix/HotFixSlot.h"
#include "space/entity/IBattle.h"
#include "space/entity/RenderObjectMaker.h"

namespace BattleDll {

void PickableItem::CreateItemRender(std::int32_t resType) {
    TM_HOTFIX_SLOT(BattleDll::PickableItem, CreateItemRender, this, resType);
    SetResource(RenderObjectMaker::New(resType, m_EntityType));
}

void PickableItem::InitInstance() {
    TM_HOTFIX_SLOT(BattleDll::PickableItem, InitInstance, this);
    const IBattle* battle = IBattle::GetRunning();
    m_SpawnTime = battle ? battle->GetBattleTime() : 0;
}

}  // namespace BattleDll
