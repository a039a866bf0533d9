/*
 * Keeps the timers in a vector and advances them by frame time. Update walks the list backwards
 * and calls the actions that are due. Meanwhile m_InPass makes RemoveCounter and Destroy only mark
 * timers, and CompactRemoved erases the marked ones once the outermost pass ends. An action may
 * therefore add or remove timers, its own included.
 */
#include "app/timer/CounterManager.h"

#include <algorithm>

#include "app/hotfix/HotFixSlot.h"
#include "platform/core/Debug.h"
#include "platform/time/Time.h"

namespace GameDll {

std::unique_ptr<CounterManager> CounterManager::m_Instance;

CounterManager& CounterManager::GetInstance() {
    if (!m_Instance) {
        m_Instance = std::make_unique<CounterManager>();
    }
    return *m_Instance;
}

int64_t CounterManager::AddCounter(int32_t intervalMMSec, int32_t count, std::function<void()> perCall) {
    auto counter = Counter::CreateClass();
    counter->m_PerCall = std::move(perCall);
    counter->m_IntervalMMSeconds = intervalMMSec;
    counter->m_TotalCount = count;
    // For a looping timer m_TotalCount still drops below zero with each call; m_Loop alone keeps
    // it in the list.
    counter->m_Loop = count <= 0;
    const int64_t id = counter->GetId();
    m_CounterList.push_back(std::move(counter));
    return id;
}

void CounterManager::RemoveCounter(int64_t id) {
    TM_HOTFIX_SLOT(GameDll::CounterManager, RemoveCounter, this, id);
    const auto found = std::find_if(m_CounterList.begin(), m_CounterList.end(), [id](const auto& counter) {
        return !counter->m_Removed && counter->GetId() == id;
    });
    if (found == m_CounterList.end()) {
        return;
    }
    if (m_InPass) {
        (*found)->m_Removed = true;
    } else {
        m_CounterList.erase(found);
    }
}

void CounterManager::Update() {
    TM_HOTFIX_SLOT(GameDll::CounterManager, Update, this);
    // Frame milliseconds in single precision, truncated: a 16.7 ms frame counts as 16.
    const auto elapsed = static_cast<int32_t>(Engine::Time::deltaTime() * 1000.0f);
    // An action may call Update again. Only the outermost pass clears the flag and compacts,
    // because the outer loop is still indexing the list.
    const bool outerPass = !m_InPass;
    m_InPass = true;
    // Timers added by an action land behind the start position and wait for the next frame.
    for (auto i = static_cast<std::ptrdiff_t>(m_CounterList.size()) - 1; i >= 0; --i) {
        // The reference survives an action that adds timers and makes the vector grow, since the
        // vector holds pointers to the counters.
        Counter& counter = *m_CounterList[static_cast<size_t>(i)];
        if (counter.m_Removed) {
            continue;
        }
        counter.m_IntervalPastTime += elapsed;
        if (counter.m_IntervalPastTime < counter.m_IntervalMMSeconds) {
            continue;
        }
        // Time beyond the interval is dropped, not carried over: at 16 ms a frame, a 100 ms timer
        // fires on the 7th frame, at 112 ms, and starts again from 0.
        counter.m_IntervalPastTime = 0;
        if (counter.m_PerCall) {
            counter.m_PerCall();
        }
        --counter.m_TotalCount;
        if (counter.m_TotalCount <= 0 && !counter.m_Loop) {
            counter.m_Removed = true;
        }
    }
    if (outerPass) {
        m_InPass = false;
        CompactRemoved();
    }
}

void CounterManager::Destroy() {
    TM_HOTFIX_SLOT(GameDll::CounterManager, Destroy, this);
    if (m_InPass) {
        for (auto& counter : m_CounterList) {
            counter->m_Removed = true;
        }
    } else {
        m_CounterList.clear();
    }
    Engine::Debug::Log("CounterManager Destroy");
}

void CounterManager::CompactRemoved() {
    TM_HOTFIX_SLOT(GameDll::CounterManager, CompactRemoved, this);
    std::erase_if(m_CounterList, [](const auto& counter) { return counter->m_Removed; });
}

}  // namespace GameDll
