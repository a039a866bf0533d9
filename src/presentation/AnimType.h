#pragma once
/// Which engine facility plays a render object's animations.
#include <cstdint>

#include "app/hotfix/HotFixTypeName.h"

namespace GameDll {

enum class AnimType : int32_t {
    /// No animation at all.
    None = -1,
    /// The legacy clip player.
    animation = 0,
    /// The state machine.
    animator = 1,
    /// The animation mixer: clips with timed fades and end events (the default).
    mixer = 2,
};

}  // namespace GameDll

TM_HOTFIX_TYPE_NAME(GameDll::AnimType, "GameDll.AnimType");
