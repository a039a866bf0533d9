#pragma once
/// The process-wide pools of head bars and floating numbers, filled from four UI templates when a battle
/// level caches its resources. Borrowed objects are handed out by id; returned ones are parked far above the
/// canvas. Pool objects are never destroyed by the pool.
#include <cstddef>
#include <cstdint>

#include "app/hotfix/HotFixTypeName.h"
#include "presentation/HudComponents.h"

namespace GameDll {

class HudManager {
public:
    /// Local height at which returned objects are parked.
    static constexpr float kParkHeight = 1000000.0f;

    /// Loads the four templates once and fills each pool with its pre-made objects; a later call only logs.
    static void Init();
    /// A head bar of the kind: the last one returned, else a new one under "GlobalUI/GlobalCanvas/HUD";
    /// none while the kind's template has not arrived.
    static ZEL::PlayerHud* GetHud(HudType type);
    /// Returns a bar handed out by GetHud; anything else is ignored.
    static void PoolHud(ZEL::PlayerHud* hud);
    /// A floating number of the kind, as GetHud, under "GlobalUI/GlobalCanvas/Effect".
    static ZEL::HpText* GetHpText(HpTextType type);
    /// Returns a number handed out by GetHpText; anything else is ignored.
    static void PoolHpText(ZEL::HpText* text);
    static void OnBattleFinish() {}

    /// Free objects of a kind, live ones only.
    static size_t CachedHuds(HudType type);
    static size_t CachedHpTexts(HpTextType type);
    /// Objects handed out and not returned.
    static size_t HudsInUse();
    static size_t HpTextsInUse();
    /// Whether the kind's template has arrived.
    static bool HasTemplate(HudType type);
    static bool HasTemplate(HpTextType type);
    /// Forgets every pool and template and gives the template loads back (process end, tests).
    static void Reset();
};

}  // namespace GameDll

TM_HOTFIX_TYPE_NAME(GameDll::HudManager, "GameDll.HudManager");
