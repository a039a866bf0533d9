/*
 * Binds component classes to the string names under which authored content refers to them. The
 * work is split into two independent functions, one for effect and scene behaviours and one for
 * the battle window and its scenes, and both do nothing but fill the shared component registry. No
 * component is created here.
 */
#include "presentation/EffectComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "presentation/AfterImageEffects.h"
#include "presentation/BattleHudWidgets.h"
#include "presentation/Billboard.h"
#include "presentation/CoinFlights.h"
#include "presentation/DetachGo.h"
#include "presentation/EffectMotion.h"
#include "presentation/HudMasks.h"
#include "presentation/Lightning.h"
#include "presentation/MiniMap.h"
#include "presentation/SceneRoot.h"
#include "presentation/ShakeableCtrl.h"
#include "presentation/SkillJoystick.h"
#include "presentation/WanderMap.h"

namespace GameDll {

// A new effect behaviour needs its header included above and one line here. The string is a
// separate key: renaming a class in C++ must leave it as it is, or content that uses the old name
// no longer matches.
void RegisterEffectComponents() {
    using Engine::ComponentRegistry;
    // The strings follow one pattern: the namespace, a dot and the class name, or the bare class
    // name for a type written without a namespace.
    ComponentRegistry::Register<ZEL::Billboard>("ZEL.Billboard");
    ComponentRegistry::Register<ZEL::DelayHide>("ZEL.DelayHide");
    ComponentRegistry::Register<ZEL::ShakeableCtrl>("ZEL.ShakeableCtrl");
    ComponentRegistry::Register<ZEL::DestroyableCtrl>("ZEL.DestroyableCtrl");
    // These two hold authored references to each other, so content that uses the pair needs both
    // names.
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
    ComponentRegistry::Register<ZEL::DynamicLightningBoltItem>("ZEL.DynamicLightningBoltItem");
    ComponentRegistry::Register<ZEL::ChainLightning>("ZEL.ChainLightning");
    ComponentRegistry::Register<BezierDrawLine>("BezierDrawLine");
}

// Same naming pattern as above. The GameDll types are written with their namespace although this
// code is inside it, which keeps each type visibly equal to its string.
void RegisterBattleUiComponents() {
    using Engine::ComponentRegistry;
    ComponentRegistry::Register<CoinsAnimation>("CoinsAnimation");
    ComponentRegistry::Register<ZEL::FlyCoinCtrl>("ZEL.FlyCoinCtrl");
    ComponentRegistry::Register<TipCtrl>("TipCtrl");
    ComponentRegistry::Register<ZEL::SkillCDCtrl>("ZEL.SkillCDCtrl");
    ComponentRegistry::Register<ZEL::CooldownCtrl>("ZEL.CooldownCtrl");
    ComponentRegistry::Register<ZEL::UIWellCircle>("ZEL.UIWellCircle");
    ComponentRegistry::Register<ZEL::SetUIRawImageCamera>("ZEL.SetUIRawImageCamera");
    ComponentRegistry::Register<ZEL::WanderMap>("ZEL.WanderMap");
    ComponentRegistry::Register<ChessMoneyCtrl>("ChessMoneyCtrl");
    ComponentRegistry::Register<BloodCtrl>("BloodCtrl");
    ComponentRegistry::Register<GameDll::ModelPlace3DCtrl>("GameDll.ModelPlace3DCtrl");
    ComponentRegistry::Register<ZEL::GuideMask>("ZEL.GuideMask");
    ComponentRegistry::Register<MaskEx>("MaskEx");
    ComponentRegistry::Register<ZEL::MiniMap>("ZEL.MiniMap");
    ComponentRegistry::Register<SceneRoot>("SceneRoot");
    ComponentRegistry::Register<GameDll::SkillJoystick>("GameDll.SkillJoystick");
    ComponentRegistry::Register<GameDll::SkillIndicator>("GameDll.SkillIndicator");
}

}  // namespace GameDll
