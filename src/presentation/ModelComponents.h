#pragma once
/// Registration of the components authored on models, so templates can name them.

namespace GameDll {

/// Registers the render stand-in components, "ZEL.EntityAgent", "ZEL.AnimationSlot", the model hooks
/// ("weapon_eff", "ResetGameObject", "ResetRotation", "RuntimeLightParams"), "ProjectileMover" and the
/// effect behaviours (EffectComponents.h).
void RegisterModelComponents();

}  // namespace GameDll
