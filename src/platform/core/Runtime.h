#pragma once
/// The frame loop. One frame: begin frame time, the input step (pointer events, platform/ui/PointerInput.h),
/// Start of new components, the frame timers (FrameTimers.h), Update,
/// routines, pending asynchronous operations, LateUpdate, end-of-frame routines, end-of-frame destroys.
/// Headless runs use a manual clock that moves a fixed step per frame and never sleep.
#include <cstdint>
#include <memory>

#include "platform/time/Time.h"

namespace Engine {

struct RuntimeOptions {
    /// Manual clock advanced by `fixedDeltaSeconds` each frame, no sleeping.
    bool headless = false;
    double fixedDeltaSeconds = 1.0 / 60.0;
};

class Runtime {
public:
    /// Installs the clock; starts a fresh frame count.
    explicit Runtime(RuntimeOptions options = {});
    /// Shuts down when that has not happened yet.
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    /// Runs one frame.
    void Frame();
    /// The passes of one frame (starts, timers, updates, routines, asynchronous completions, late updates,
    /// end of frame) without moving the clock: for hosts that drive time themselves.
    static void StepFrame();
    /// Runs `count` frames, stopping early when quit is requested.
    void RunFrames(int64_t count);
    /// Runs until quit is requested or `maxFrames` frames have run (no limit when negative); with the
    /// real clock, frames are paced to the target frame rate (60 when none is set). Returns the frames run.
    int64_t Run(int64_t maxFrames = -1);
    /// OnApplicationQuit on active components, the preferences saved, then every object destroyed and
    /// every routine, pending operation and scene dropped.
    void Shutdown();

    /// The manual clock of a headless runtime, null with the real clock.
    ManualClock* manualClock() const { return m_ManualClock.get(); }

private:
    enum class Pass { Start, Update, LateUpdate, ApplicationQuit };
    static void RunPass(Pass pass);

    RuntimeOptions m_Options;
    std::shared_ptr<ManualClock> m_ManualClock;
    bool m_ShutDown = false;
};

}  // namespace Engine
