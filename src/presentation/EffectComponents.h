#pragma once
/// Registration of the behaviours that effect templates, models and scene objects carry, by the names
/// those name them with.

namespace GameDll {

/// Registers "ZEL.Billboard", "ZEL.DelayHide", "ZEL.ShakeableCtrl", "ZEL.DestroyableCtrl",
/// "ZEL.DetachGoParent", "ZEL.DetachGoChild", "ZEL.AfterImageEffects", "AnimatedUVs", "ScrollingUVs",
/// "CloudFlow", "WaterFlow", "Rotate", "RotationEff", "Rotator", "SelfDestroy", "FloatObject",
/// "RandomMoveOnTerrain", "FollowObject", "ZEL.DynamicLightningBoltItem", "ZEL.ChainLightning" and
/// "BezierDrawLine".
void RegisterEffectComponents();

/// Registers the battle window's components: "CoinsAnimation", "ZEL.FlyCoinCtrl", "TipCtrl",
/// "ZEL.SkillCDCtrl", "ZEL.CooldownCtrl", "ZEL.UIWellCircle", "ZEL.SetUIRawImageCamera", "ChessMoneyCtrl",
/// "BloodCtrl", "GameDll.ModelPlace3DCtrl", "ZEL.GuideMask", "MaskEx", "ZEL.MiniMap", the map fly-over "ZEL.WanderMap" and the battle
/// scenes' "SceneRoot".
void RegisterBattleUiComponents();

}  // namespace GameDll
