#pragma once
/// Runs the started routines: each frame, after Update, every routine whose wait is over resumes;
/// routines waiting for the end of the frame resume after LateUpdate. Routines run in the order they
/// were started. Internal to the engine stand-in: components start routines with StartCoroutine.
#include <memory>
#include <vector>

#include "platform/core/Routine.h"

namespace Engine {

class Component;

class RoutineScheduler {
public:
    /// When in the frame a pass runs.
    enum class Phase { Update, EndOfFrame };

    /// Starts a routine owned by `owner` and runs it up to its first wait.
    static RoutineHandle Start(Component* owner, Routine routine);
    /// Stops one routine; its coroutine frames are released (at once, or when it next suspends if it is
    /// the routine running now).
    static void Stop(const RoutineHandle& handle);
    /// Stops every routine of a component.
    static void StopAll(const Component* owner);
    /// Resumes the routines whose wait has ended.
    static void Step(Phase phase);
    /// Stops every routine (application end and tests).
    static void Clear();
    /// Routines started and not finished.
    static size_t Count();
};

}  // namespace Engine
