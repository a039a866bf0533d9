/*
 * Steps the running timers in one table and links each timer to its entry by slot number. The
 * table holds the current time of a running timer: joining copies the timer's values in, and
 * leaving copies the time back. Leaving only marks a hole, so slots stay valid during a step, and
 * a later sweep renumbers the survivors.
 */
#include "platform/core/FrameTimers.h"

#include "platform/core/Component.h"
#include "platform/core/World.h"

namespace Engine {

namespace {
FrameTimers& Table() {
    return World::Get().Passes().timers();
}
}  // namespace

FrameTimer::~FrameTimer() {
    if (m_Slot != kNotRunning) {
        Table().Leave(*this);
    }
}

float FrameTimer::time() const {
    return m_Slot == kNotRunning ? m_Time : Table().m_Entries[m_Slot].time;
}

void FrameTimer::SetTime(float time) {
    m_Time = time;
    if (m_Slot != kNotRunning) {
        Table().m_Entries[m_Slot].time = time;
    }
}

void FrameTimer::SetRate(float rate) {
    m_Rate = rate;
    if (m_Slot != kNotRunning) {
        Table().m_Entries[m_Slot].rate = rate;
    }
}

void FrameTimer::SetEnd(float end) {
    m_End = end;
    if (m_Slot != kNotRunning) {
        Table().m_Entries[m_Slot].end = end;
    }
}

void FrameTimers::Set(Component& owner, FrameTimer& timer, bool running) {
    if (running == (timer.m_Slot != FrameTimer::kNotRunning)) {
        return;
    }
    if (running) {
        timer.m_Slot = static_cast<uint32_t>(m_Entries.size());
        m_Entries.push_back(Entry{timer.m_Time, timer.m_Rate, timer.m_End, &owner});
        return;
    }
    Leave(timer);
}

void FrameTimers::Leave(FrameTimer& timer) {
    Entry& entry = m_Entries[timer.m_Slot];
    // Only the time is copied back, as the setters keep the timer's own rate and end current.
    timer.m_Time = entry.time;
    timer.m_Slot = FrameTimer::kNotRunning;
    // Cleared here because ~FrameTimer comes straight to this method, past SetTimed.
    entry.owner->m_PassMembership &= ~ComponentPasses::kTimers;
    entry.owner = nullptr;
    ++m_Holes;
    SweepHoles();
}

void FrameTimers::Step(float deltaTime) {
    m_Stepping = true;
    // End calls may add timers (they wait for the next step) and so move the entries.
    for (std::size_t slot = 0, count = m_Entries.size(); slot < count; ++slot) {
        Entry& entry = m_Entries[slot];
        if (entry.owner == nullptr) {
            continue;
        }
        entry.time += deltaTime * entry.rate;
        // At time 1, a delta of 0.5 at rate 2 gives 2, which reaches an end of 2. The call repeats
        // on later steps until the timer leaves or is no longer at its end.
        if (!(entry.time < entry.end)) {
            // Nothing may read the entry after this call, since a joining timer can reallocate the
            // table.
            entry.owner->OnTimerEnd();
        }
    }
    m_Stepping = false;
    SweepHoles();
}

void FrameTimers::SweepHoles() {
    if (m_Stepping || m_Holes <= m_Entries.size() - m_Holes) {
        return;
    }
    std::size_t kept = 0;
    for (const Entry& entry : m_Entries) {
        if (entry.owner != nullptr) {
            // With only entries 0 and 4 of five live, slot 4 becomes 1; the write position never
            // passes the read one, so no unread entry is lost.
            entry.owner->OwnTimer()->m_Slot = static_cast<uint32_t>(kept);
            m_Entries[kept++] = entry;
        }
    }
    m_Entries.resize(kept);
    m_Holes = 0;
}

}  // namespace Engine
