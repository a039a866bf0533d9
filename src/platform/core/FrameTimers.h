#pragma once
/// Frame time counted for the components that only count it (a playing sound, a mixer's clip), so that the
/// Update pass need not visit them. While its component is active, enabled and started and asks for it
/// (Component::SetTiming), a timer's time lives in one dense table that the runtime steps once a frame,
/// after the Start pass and before the Update visits, in the order the timers joined it (the Start pass
/// joins the ones that start together in walk order). A step adds `deltaTime * rate` to each time, the
/// same float sum an Update would make, and calls the component's OnTimerEnd once the time is no longer
/// below the timer's end (a NaN time is not below it either: the component judges its own end). A timer that
/// joins after the step (a Play, an enable or an activation during the Update pass or later) is first stepped
/// in the next frame; one that joins during the step (by another's end call) waits for the next one too, one
/// that leaves during it is not stepped, and one set back during it is stepped when it lies ahead. Internal
/// to the engine stand-in.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace Engine {

class Component;

/// A component's timer: its time, the rate frame time is counted at and the time it ends at.
class FrameTimer {
public:
    /// An end no finite time reaches.
    static constexpr float kNoEnd = std::numeric_limits<float>::infinity();

    FrameTimer() = default;
    FrameTimer(const FrameTimer&) = delete;
    FrameTimer& operator=(const FrameTimer&) = delete;
    /// Leaves the table when it still runs.
    ~FrameTimer();

    /// Read through the table while the timer runs.
    float time() const;
    void SetTime(float time);
    /// Applies from the next step.
    void SetRate(float rate);
    float end() const { return m_End; }
    void SetEnd(float end);

private:
    friend class FrameTimers;
    static constexpr uint32_t kNotRunning = std::numeric_limits<uint32_t>::max();

    /// Stale while the timer runs: the table holds the time then.
    float m_Time = 0.0f;
    float m_Rate = 1.0f;
    float m_End = kNoEnd;
    /// The timer's entry in the table.
    uint32_t m_Slot = kNotRunning;
};

/// The running timers.
class FrameTimers {
public:
    /// Moves the component's timer into the table or out of it, its time with it.
    void Set(Component& owner, FrameTimer& timer, bool running);
    /// Counts one frame's time on every running timer.
    void Step(float deltaTime);
    std::size_t size() const { return m_Entries.size() - m_Holes; }

private:
    friend class FrameTimer;
    struct Entry {
        float time = 0.0f;
        float rate = 1.0f;
        float end = FrameTimer::kNoEnd;
        Component* owner = nullptr;  // null: a hole, left by a timer that stopped running
    };
    /// Leaves a hole in the running timer's place.
    void Leave(FrameTimer& timer);
    /// Sweeps the holes out when there are more of them than timers (never during a step).
    void SweepHoles();

    std::vector<Entry> m_Entries;
    std::size_t m_Holes = 0;
    bool m_Stepping = false;
};

}  // namespace Engine
