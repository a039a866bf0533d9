#pragma once
/// Main-loop timers on frame time, ticked once per frame by the main component.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "app/timer/Counter.h"

namespace GameDll {

class CounterManager {
public:
    /// The single instance, made on first use.
    static CounterManager& GetInstance();

    /// Adds a timer calling `perCall` every `intervalMMSec` ms of frame time, `count` times (forever when
    /// count <= 0); returns its id.
    int64_t AddCounter(int32_t intervalMMSec, int32_t count, std::function<void()> perCall);
    /// Removes the timer with this id; an unknown id does nothing.
    void RemoveCounter(int64_t id);
    /// Advances every timer by the last frame's duration, visiting them from the last added to the first.
    void Update();
    /// Removes every timer.
    void Destroy();

private:
    /// Drops the timers taken out during a pass.
    void CompactRemoved();

    static std::unique_ptr<CounterManager> m_Instance;

    std::vector<std::unique_ptr<Counter>> m_CounterList;
    // While a pass runs, removals only mark timers, so the visiting position stays valid and an action
    // never outlives its own call.
    bool m_InPass = false;
};

}  // namespace GameDll

TM_HOTFIX_TYPE_NAME(GameDll::CounterManager, "GameDll.CounterManager");
