/*
 * Turns a component's flags into membership of the three pass lists and the timer table. Refresh
 * works out the wanted membership, and the setters compare it with the bits kept in the component,
 * so a list is searched only on a change. PassList keeps its entries sorted by object order, then
 * attach order, and shares its cursor with Walk, so that a list may change in the middle of a
 * walk.
 */
#include "platform/core/ComponentPasses.h"

#include <algorithm>
#include <tuple>

#include "platform/core/Component.h"

namespace Engine {

// Finds the first entry not below the key, so the result is either the component's own entry or
// the place to insert it: (3, 7) goes after (2, 20) and before (3, 9).
std::vector<PassList::Entry>::iterator PassList::Locate(uint64_t objectOrder, uint64_t attachOrder) {
    return std::lower_bound(m_Entries.begin(), m_Entries.end(), std::tuple(objectOrder, attachOrder),
                            [](const Entry& entry, const std::tuple<uint64_t, uint64_t>& key) {
                                return std::tuple(entry.objectOrder, entry.attachOrder) < key;
                            });
}

void PassList::Set(Component& component, bool member) {
    const auto found = Locate(component.m_ObjectOrder, component.m_AttachOrder);
    const bool present = found != m_Entries.end() && found->attachOrder == component.m_AttachOrder &&
                         found->objectOrder == component.m_ObjectOrder;
    if (present) {
        if (member == (found->component != nullptr)) {
            return;
        }
        found->component = member ? &component : nullptr;
        if (member) {
            --m_Holes;
        } else {
            ++m_Holes;
            SweepHoles();
        }
        return;
    }
    if (!member) {
        return;
    }
    // Taken before the insert, which invalidates the iterator.
    const auto place = static_cast<size_t>(found - m_Entries.begin());
    m_Entries.insert(found, Entry{component.m_ObjectOrder, component.m_AttachOrder, &component});
    // With the cursor at 5, an insert at 3 or 5 moves the visited entry to 6; an unmoved cursor
    // would visit an entry twice.
    if (m_Walking && place <= m_Cursor) {
        ++m_Cursor;  // the entry being visited moved up by one
    }
}

void PassList::SweepHoles() {
    // Three holes among five entries are swept, two among four stay.
    if (m_Walking || m_Holes <= m_Entries.size() - m_Holes) {
        return;
    }
    std::erase_if(m_Entries, [](const Entry& entry) { return entry.component == nullptr; });
    m_Holes = 0;
}

void ComponentPasses::Refresh(Component& component) {
    if (component.m_AttachOrder == 0) {
        return;  // not on an object
    }
    const bool live = component.isActiveAndEnabled();
    SetMembership(component, kStarts, live && !component.m_Started);
    SetMembership(component, kUpdates, live && component.m_Started && component.m_HasUpdate);
    SetMembership(component, kLateUpdates, live && component.m_Started && component.m_HasLateUpdate);
    SetTimed(component, live && component.m_Started && component.m_Timing);
}

void ComponentPasses::Forget(Component& component) {
    if (component.m_AttachOrder == 0) {
        return;
    }
    SetMembership(component, kStarts, false);
    SetMembership(component, kUpdates, false);
    SetMembership(component, kLateUpdates, false);
    SetTimed(component, false);
}

void ComponentPasses::SetMembership(Component& component, Membership list, bool member) {
    if (((component.m_PassMembership & list) != 0) == member) {
        return;  // most refreshes change nothing: no search
    }
    component.m_PassMembership ^= list;
    PassList& passes = list == kStarts ? m_Starts : list == kUpdates ? m_Updates : m_LateUpdates;
    passes.Set(component, member);
}

void ComponentPasses::SetTimed(Component& component, bool running) {
    if (((component.m_PassMembership & kTimers) != 0) == running) {
        return;
    }
    // Flipped before the call: Leave clears this bit itself, so a flip afterwards would set it
    // again on a timer that has stopped.
    component.m_PassMembership ^= kTimers;
    m_Timers.Set(component, *component.OwnTimer(), running);
}

}  // namespace Engine
