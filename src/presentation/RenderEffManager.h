#pragma once
/// The one pool of short-lived visual effects, ticked once per engine frame by the main component.
#include "app/hotfix/HotFixTypeName.h"

namespace GameDll {

class RenderEffManager {
public:
    /// The one pool, made on first use.
    static RenderEffManager* GetInstance();
    /// The expiry walk over the effects handed over for automatic return. Effects are made by the battle
    /// presentation; until one has been handed over there is nothing to walk.
    void Update();
};

}  // namespace GameDll

TM_HOTFIX_TYPE_NAME(GameDll::RenderEffManager, "GameDll.RenderEffManager");
