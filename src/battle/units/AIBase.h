#pragma once
/// The behaviour in a unit's AI slot.
#include <cstdint>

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
    /// The behaviour's kind as its class marked it (the AI ids, 5 for the walk to the boss); 0 for others.
    std::int32_t GetKind() const { return m_Kind; }

protected:
    /// A member of each kind's class: marks the kind at construction.
    struct KindMark {
        KindMark(AIBase& ai, std::int32_t kind) { ai.m_Kind = kind; }
    };

    // The owner owns the behaviour and outlives it (entities live until the battle is torn down).
    PropertyEntity* m_Owner = nullptr;

private:
    std::int32_t m_Kind = 0;
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::AIBase, "BattleDll.AIBase");
