/*
 * Creates timers and resets them to their defaults, with ids drawn from one process-wide count.
 */
#include "app/timer/Counter.h"

#include "app/hotfix/HotFixSlot.h"

namespace GameDll {

int64_t Counter::m_IdAll = 0;

std::unique_ptr<Counter> Counter::CreateClass() {
    auto counter = std::make_unique<Counter>();
    counter->Init();
    return counter;
}

void Counter::Init() {
    TM_HOTFIX_SLOT(GameDll::Counter, Init, this);
    // Counting up before use leaves 0 to timers that never ran Init.
    id = ++m_IdAll;
    m_PerCall = nullptr;
    m_IntervalMMSeconds = 1000;
    m_TotalCount = 1;
    m_Loop = false;
    m_IntervalPastTime = 0;
    m_Removed = false;
}

}  // namespace GameDll
