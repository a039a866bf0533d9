#include "presentation/ICamera.h"

#include "battle/units/Entity.h"
#include "space/entity/IBattle.h"
#include "space/registry/ObjectManager.h"

namespace BattleDll {

void ICamera::FollowEntity(std::int32_t entityId) {
    ObjectManager* registry = IBattle::RunningRegistry();
    auto* entity =
        registry != nullptr && entityId != 0 ? dynamic_cast<Entity*>(registry->GetEntity(entityId)) : nullptr;
    SetTarget(entity);
}

}  // namespace BattleDll
