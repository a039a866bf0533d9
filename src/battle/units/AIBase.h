#pragma once
/// The behaviour in a unit's AI slot.
#include "app/hotfix/HotFixTypeName.h"

namespace BattleDll {

/// An automatic behaviour, run once per logic tick while its unit's AI flag is on; owned by the unit.
class AIBase {
public:
    virtual ~AIBase() = default;
    /// One logic tick of the behaviour.
    virtual void Update() = 0;
    /// Releases what the behaviour holds; called once when its unit is destroyed.
    virtual void Destroy() {}
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::AIBase, "BattleDll.AIBase");
