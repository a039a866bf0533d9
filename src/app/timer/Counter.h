#pragma once
/// One main-loop timer: an action called after an interval of frame time, a number of times or forever.
#include <cstdint>
#include <functional>
#include <memory>

#include "app/hotfix/HotFixTypeName.h"

namespace GameDll {

class Counter {
public:
    /// A new timer with a fresh id and the defaults.
    static std::unique_ptr<Counter> CreateClass();
    /// Gives this timer a fresh id and the defaults.
    void Init();
    /// Unique per process, from 1; never reused.
    int64_t GetId() const { return id; }

    /// The action to call; may be empty.
    std::function<void()> m_PerCall;
    /// Milliseconds of frame time between calls.
    int32_t m_IntervalMMSeconds = 1000;
    /// Calls still to make.
    int32_t m_TotalCount = 1;
    /// Repeats until removed.
    bool m_Loop = false;
    /// Milliseconds gathered since the last call.
    int32_t m_IntervalPastTime = 0;
    /// Taken out of its manager's list during a pass; dropped when the pass ends.
    bool m_Removed = false;

private:
    /// The last id handed out.
    static int64_t m_IdAll;

    int64_t id = 0;
};

}  // namespace GameDll

TM_HOTFIX_TYPE_NAME(GameDll::Counter, "GameDll.Counter");
