#include "presentation/EffectComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "presentation/AfterImageEffects.h"
#include "presentation/Billboard.h"
#include "presentation/DetachGo.h"
#include "presentation/EffectMotion.h"
#include "presentation/ShakeableCtrl.h"

namespace GameDll {

void RegisterEffectComponents() {
    using Engine::ComponentRegistry;
    ComponentRegistry::Register<ZEL::Billboard>("ZEL.Billboard");
    ComponentRegistry::Register<ZEL::DelayHide>("ZEL.DelayHide");
    ComponentRegistry::Register<ZEL::ShakeableCtrl>("ZEL.ShakeableCtrl");
    ComponentRegistry::Register<ZEL::DestroyableCtrl>("ZEL.DestroyableCtrl");
    ComponentRegistry::Register<ZEL::DetachGoParent>("ZEL.DetachGoParent");
    ComponentRegistry::Register<ZEL::DetachGoChild>("ZEL.DetachGoChild");
    ComponentRegistry::Register<ZEL::AfterImageEffects>("ZEL.AfterImageEffects");
    ComponentRegistry::Register<AnimatedUVs>("AnimatedUVs");
    ComponentRegistry::Register<ScrollingUVs>("ScrollingUVs");
    ComponentRegistry::Register<CloudFlow>("CloudFlow");
    ComponentRegistry::Register<WaterFlow>("WaterFlow");
    ComponentRegistry::Register<Rotate>("Rotate");
    ComponentRegistry::Register<RotationEff>("RotationEff");
    ComponentRegistry::Register<Rotator>("Rotator");
    ComponentRegistry::Register<SelfDestroy>("SelfDestroy");
    ComponentRegistry::Register<FloatObject>("FloatObject");
    ComponentRegistry::Register<RandomMoveOnTerrain>("RandomMoveOnTerrain");
    ComponentRegistry::Register<FollowObject>("FollowObject");
}

}  // namespace GameDll
