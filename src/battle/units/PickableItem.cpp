#include "battle/units/PickableItem.h"

#include "space/entity/IBattle.h"
#include "space/entity/RenderObjectMaker.h"

namespace BattleDll {

void PickableItem::CreateItemRender(std::int32_t resType) {
    SetResource(RenderObjectMaker::New(resType, m_EntityType));
}

void PickableItem::InitInstance() {
    const IBattle* battle = IBattle::GetRunning();
    m_SpawnTime = battle ? battle->GetBattleTime() : 0;
}

}  // namespace BattleDll
