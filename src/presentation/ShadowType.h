#pragma once
/// How a render object's model shows its shadow.
#include <cstdint>

#include "app/hotfix/HotFixTypeName.h"

namespace GameDll {

enum class ShadowType : int32_t {
    /// No shadow at all.
    None = 0,
    /// The model's blob shadow object.
    Simple = 1,
    /// Real shadow casting at quality level 2 or more, else as Simple.
    Cast = 2,
};

}  // namespace GameDll

TM_HOTFIX_TYPE_NAME(GameDll::ShadowType, "GameDll.ShadowType");
