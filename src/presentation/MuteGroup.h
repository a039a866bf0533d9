#pragma once
/// The group a sound plays in: starting a sound of a group other than None stops the others of that group.
#include <cstdint>

#include "app/hotfix/HotFixTypeName.h"

namespace GameDll {

enum class MuteGroup : int32_t {
    None = 0,
    /// Only one music track sounds at a time.
    Music = 1,
};

}  // namespace GameDll

TM_HOTFIX_TYPE_NAME(GameDll::MuteGroup, "GameDll.MuteGroup");
