#pragma once
/// The behaviour in a unit's AI slot.
#include "app/hotfix/HotFixTypeName.h"

namespace BattleDll {

class PropertyEntity;

/// An automatic behaviour, run once per logic tick while its unit's AI flag is on; owned by the unit (and by
/// the behaviour caches of the units that switch between behaviours).
class AIBase {
public:
    virtual ~AIBase() = default;
    /// Binds the behaviour to the unit it drives; run once per behaviour object.
    virtual void Init(PropertyEntity* owner) { m_Owner = owner; }
    /// One logic tick of the behaviour.
    virtual void Update() {}
    /// Releases what the behaviour holds; called once when its unit is destroyed.
    virtual void Destroy() {}
    PropertyEntity* GetOwner() const { return m_Owner; }

protected:
    // The owner owns the behaviour and outlives it (entities live until the battle is torn down).
    PropertyEntity* m_Owner = nullptr;
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::AIBase, "BattleDll.AIBase");
