#pragma once
/// Frame time and real time. The runtime advances frame time once per frame; real time comes from a clock
/// that tests replace with a manual one.
#include <chrono>
#include <cstdint>
#include <memory>

namespace Engine {

/// Source of real time in seconds since some fixed start.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double NowSeconds() const = 0;
};

/// Real time from the monotonic system clock, counted from construction.
class SteadyClock final : public Clock {
public:
    SteadyClock();
    double NowSeconds() const override;

private:
    std::chrono::steady_clock::time_point m_Start;
};

/// A clock that moves only when told; tests and headless runs use it.
class ManualClock final : public Clock {
public:
    double NowSeconds() const override { return m_Now; }
    void Advance(double seconds) { m_Now += seconds; }
    void Set(double seconds) { m_Now = seconds; }

private:
    double m_Now = 0.0;
};

class Time {
public:
    /// Frame time at the start of the current frame, in seconds.
    static float time();
    /// Seconds the last frame took (frame time), scaled by the time scale.
    static float deltaTime();
    /// Seconds the last frame took in real time, whatever the time scale.
    static float unscaledDeltaTime();
    /// The factor frame time moves by against real time: 1 by default, 0 holds frame time still.
    static float timeScale();
    /// Negative scales count as 0.
    static void SetTimeScale(float scale);
    /// Real time since the process (or the installed clock) started.
    static float realtimeSinceStartup();
    /// Real time as a double, for code that keeps long intervals.
    static double RealtimeSeconds();
    /// Frames begun so far.
    static int64_t frameCount();
    /// Frame time since the last scene was loaded in single mode (since the start before any).
    static float timeSinceLevelLoad();
    /// Marks the load of a scene in single mode: timeSinceLevelLoad counts from the current frame time.
    static void MarkLevelLoaded();

    /// Installs the clock behind real time; the previous one is dropped.
    static void SetClock(std::shared_ptr<Clock> clock);
    static const Clock& GetClock();

    /// Begins a frame: frame time moves by the real time passed since the previous frame, or by
    /// `fixedDelta` when it is positive (a fixed step for headless runs), times the time scale.
    static void BeginFrame(double fixedDelta = 0.0);

    /// Back to frame zero with a fresh steady clock (tests).
    static void Reset();
};

}  // namespace Engine
