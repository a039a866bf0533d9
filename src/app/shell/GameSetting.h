#pragma once
/// The display settings applied at start-up.
#include "app/hotfix/HotFixTypeName.h"

namespace GameDll {

class GameSetting {
public:
    /// Quality level applied by Init.
    static inline int m_QualityLevel = 4;

    /// Screen never sleeps, quality level `m_QualityLevel`, render resolution 1280 wide at the display's
    /// aspect; full screen except on the Windows desktop player.
    static void Init();
};

}  // namespace GameDll

TM_HOTFIX_TYPE_NAME(GameDll::GameSetting, "GameDll.GameSetting");
