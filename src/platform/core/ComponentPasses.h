#pragma once
/// The components each per-frame pass of the runtime has to visit, so that a frame costs what the
/// components with work to do cost, not what every component in the world costs: the Start pass visits
/// the active and enabled components not started yet, the Update and LateUpdate passes the active,
/// enabled and started ones whose type has that callback. Each list is in the order of a walk over every
/// object (objects in creation order, each object's components in the order they were added), and the
/// engine keeps it up to date as components are added, enabled, disabled, activated and destroyed.
/// Internal to the engine stand-in.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FrameTimers.h"

namespace Engine {

/// One pass's components in walk order.
class PassList {
public:
    /// Adds or drops the component. A dropped component leaves a hole that keeps its place, so that one
    /// leaving and joining again (a graphic with nothing to rebuild, then a new text) costs a search, not
    /// a shift of every entry behind it; holes are swept out once they outnumber the members.
    void Set(Component& component, bool member);
    /// Visits the members in order, as a walk over every object would: a component that joins during the
    /// walk is visited in it when it lies ahead of the walk, on an object made before the walk began and
    /// not added to the object whose components are being visited; one that leaves is not visited. Walks
    /// do not nest.
    template <class Visit>
    void Walk(uint64_t objectsBefore, const uint64_t& nextAttachOrder, Visit visit);
    std::size_t size() const { return m_Entries.size() - m_Holes; }

private:
    struct Entry {
        uint64_t objectOrder = 0;
        uint64_t attachOrder = 0;
        Component* component = nullptr;  // null: a hole, left by a component that is not a member
    };
    std::vector<Entry>::iterator Locate(uint64_t objectOrder, uint64_t attachOrder);
    /// Sweeps the holes out when there are more of them than members (never during a walk).
    void SweepHoles();

    std::vector<Entry> m_Entries;
    std::size_t m_Holes = 0;
    std::size_t m_Cursor = 0;
    bool m_Walking = false;
};

class ComponentPasses {
public:
    /// Order keys: objects count from 1 as they are made, components as they are added.
    uint64_t NextObjectOrder() { return m_NextObjectOrder++; }
    uint64_t ObjectsMade() const { return m_NextObjectOrder; }
    uint64_t NextAttachOrder() { return m_NextAttachOrder++; }
    const uint64_t& AttachOrders() const { return m_NextAttachOrder; }

    /// Re-reads the component's state into every list; called whenever that state may have changed.
    void Refresh(Component& component);
    /// Drops the component from every list (it is being freed).
    void Forget(Component& component);

    PassList& starts() { return m_Starts; }
    PassList& updates() { return m_Updates; }
    PassList& lateUpdates() { return m_LateUpdates; }
    FrameTimers& timers() { return m_Timers; }

    /// Bits of a component's `m_PassMembership`: the lists it is in.
    enum Membership : uint8_t { kStarts = 1, kUpdates = 2, kLateUpdates = 4, kTimers = 8 };

private:
    void SetMembership(Component& component, Membership list, bool member);
    void SetTimed(Component& component, bool running);

    uint64_t m_NextObjectOrder = 1;
    uint64_t m_NextAttachOrder = 1;
    PassList m_Starts;
    PassList m_Updates;
    PassList m_LateUpdates;
    FrameTimers m_Timers;
};

template <class Visit>
void PassList::Walk(uint64_t objectsBefore, const uint64_t& nextAttachOrder, Visit visit) {
    m_Walking = true;
    uint64_t visiting = 0;
    uint64_t attachedBefore = 0;
    for (m_Cursor = 0; m_Cursor < m_Entries.size(); ++m_Cursor) {
        const Entry entry = m_Entries[m_Cursor];
        // The components lie apart on the heap: ask for one a few places ahead while visiting this one,
        // both the line the call reads (its type's table) and the first line of its own fields.
        if (m_Cursor + 4 < m_Entries.size()) {
            if (const Component* ahead = m_Entries[m_Cursor + 4].component) {
                __builtin_prefetch(ahead);
                __builtin_prefetch(reinterpret_cast<const char*>(ahead) + sizeof(Component));
            }
        }
        if (entry.component == nullptr) {
            continue;
        }
        if (entry.objectOrder >= objectsBefore) {
            break;  // objects made during the walk wait for the next one
        }
        if (entry.objectOrder != visiting) {
            // Components added to this object from here on wait for the next walk.
            visiting = entry.objectOrder;
            attachedBefore = nextAttachOrder;
        } else if (entry.attachOrder >= attachedBefore) {
            continue;
        }
        visit(*entry.component);
    }
    m_Walking = false;
    SweepHoles();
}

}  // namespace Engine
