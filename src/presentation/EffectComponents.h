#pragma once
/// Registration of the behaviours that effect templates, models and scene objects carry, by the names
/// those name them with.

namespace GameDll {

/// Registers "ZEL.Billboard", "ZEL.DelayHide", "ZEL.ShakeableCtrl", "ZEL.DestroyableCtrl",
/// "ZEL.DetachGoParent", "ZEL.DetachGoChild", "ZEL.AfterImageEffects", "AnimatedUVs", "ScrollingUVs",
/// "CloudFlow", "WaterFlow", "Rotate", "RotationEff", "Rotator", "SelfDestroy", "FloatObject",
/// "RandomMoveOnTerrain" and "FollowObject".
void RegisterEffectComponents();

}  // namespace GameDll
