/*
 * Connects battles to their cameras: a maker chooses the controller by battle type, one
 * process-wide hook carries ground clicks, and entity ids are resolved against the running battle.
 */
#include "presentation/ICamera.h"

#include <memory>

#include "battle/units/Entity.h"
#include "presentation/CameraUnits.h"
#include "presentation/MoveCamera.h"
#include "presentation/PassCamera.h"
#include "space/entity/IBattle.h"
#include "space/registry/ObjectManager.h"

namespace BattleDll {

namespace {
// A function-local static is built on first use, so installing a receiver does not depend on
// static initialisation order.
ICamera::GroundClick& GroundClickHook() {
    static ICamera::GroundClick click;
    return click;
}
}  // namespace

void ICamera::InstallMaker() {
    BattleCameraMaker::Set([](std::int32_t battleType) -> std::unique_ptr<IBattleCamera> {
        if (battleType == 1 || battleType == 2)
            return std::make_unique<MoveCamera>();
        if (battleType == 0)
            return std::make_unique<PassCamera>();
        return nullptr;
    });
}

void ICamera::SetGroundClick(GroundClick click) {
    GroundClickHook() = std::move(click);
}

void ICamera::RaiseGroundClick(Engine::Vector3 screenPos) {
    // Calling an empty std::function would throw, hence the test.
    if (GroundClickHook())
        GroundClickHook()(screenPos);
}

Entity* CameraUnits::RunningEntity(std::int32_t id) {
    ObjectManager* registry = IBattle::RunningRegistry();
    return registry != nullptr && id != 0 ? dynamic_cast<Entity*>(registry->GetEntity(id)) : nullptr;
}

// An unresolved id still reaches SetTarget, as null.
void ICamera::FollowEntity(std::int32_t entityId) {
    SetTarget(CameraUnits::RunningEntity(entityId));
}

}  // namespace BattleDll
