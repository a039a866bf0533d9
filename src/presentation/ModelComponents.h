#pragma once
/// Registration of the components authored on models, so templates can name them.

namespace GameDll {

/// Registers "ZEL.EntityAgent" and "ZEL.AnimationSlot".
void RegisterModelComponents();

}  // namespace GameDll
