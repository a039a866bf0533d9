#pragma once
/// Registration of the components authored on models, so templates can name them.

namespace GameDll {

/// Registers the render stand-in components, "ZEL.EntityAgent", "ZEL.AnimationSlot", the model hooks
/// ("weapon_eff", "ResetGameObject", "ResetRotation", "RuntimeLightParams") and "ProjectileMover".
void RegisterModelComponents();

}  // namespace GameDll
