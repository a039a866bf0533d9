#pragma once
/// Reads the loaded stage scene's campaign markers into a stage layout.
#include "levels/campaign/StageLayout.h"

namespace GameDll {

/// Every active campaign marker of the loaded scenes, as integer millimetres: positions, seats and building
/// markers ascending by map config id (ties in scene order), wild groups in scene order. The first hero
/// anchor found is the anchor.
StageLayout ReadStageLayout();

}  // namespace GameDll
