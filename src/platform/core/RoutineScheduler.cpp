/*
 * Keeps one Task per started routine, whose stack holds the chain of nested coroutines with the
 * one to resume on top. Start runs a task at once through Advance; later each Step resumes those
 * whose top wait is over. A task may be stopped while its own code is running, so Finish then just
 * marks it and Advance frees the frames once control returns. Finished records stay in the list
 * while a Step is walking it.
 */
#include "platform/core/RoutineScheduler.h"

#include "platform/core/AsyncOperation.h"
#include "platform/core/Component.h"
#include "platform/time/Time.h"

namespace Engine {

namespace {
struct Task {
    // Compared by address in StopAll; ownerRef is what tells whether the component still exists.
    const Component* owner = nullptr;
    WeakRef<Component> ownerRef;
    std::vector<Routine::Handle> stack;  // the started routine at the bottom, nested ones above
    std::shared_ptr<RoutineState> state;
    bool running = false;
    bool stopRequested = false;
    bool finished = false;
};

struct SchedulerState {
    std::vector<std::unique_ptr<Task>> tasks;
    // Depth of Step passes in progress; records are erased at 0, because Step walks the list by
    // index.
    int stepping = 0;
};

SchedulerState& State() {
    static SchedulerState state;
    return state;
}

Routine::Handle Typed(std::coroutine_handle<> handle) {
    return Routine::Handle::from_address(handle.address());
}

void ReleaseFrames(Task& task) {
    // Innermost first, so a nested coroutine is gone before the parent whose frame it may refer
    // to.
    for (auto it = task.stack.rbegin(); it != task.stack.rend(); ++it) {
        RoutineWait& wait = it->promise().wait;
        if (wait.kind == RoutineWait::Kind::Nested && wait.nested) {
            // Handed over by the await but not yet on the stack.
            wait.nested.destroy();
            wait.nested = nullptr;
        }
        it->destroy();
    }
    task.stack.clear();
}

void Finish(Task& task) {
    task.finished = true;
    // Set at once, even when the frames must wait, so routines waiting on this one can go on.
    task.state->done = true;
    if (!task.running) {
        ReleaseFrames(task);
    } else {
        // Destroying a coroutine that is not suspended is undefined, so Advance does it after
        // resume returns.
        task.stopRequested = true;
    }
}

bool WaitIsOver(const RoutineWait& wait, RoutineScheduler::Phase phase) {
    using Kind = RoutineWait::Kind;
    if (phase == RoutineScheduler::Phase::EndOfFrame) {
        return wait.kind == Kind::EndOfFrame;
    }
    switch (wait.kind) {
        case Kind::None:
            return true;
        case Kind::NextFrame:
            return Time::frameCount() > wait.frame;
        case Kind::FrameTime:
            // A wait of 0 seconds begun in frame 7 passes the time test at once, but the frame
            // test holds it until frame 8.
            return Time::frameCount() > wait.frame && static_cast<double>(Time::time()) >= wait.until;
        case Kind::RealTime:
            return Time::frameCount() > wait.frame && Time::RealtimeSeconds() >= wait.until;
        case Kind::EndOfFrame:
            // A wait begun after this frame's end-of-frame pass ends at the next one.
            return false;
        case Kind::Routine:
            // When the awaited routine ends in an Update pass, a waiter later in the list resumes
            // in that same pass, an earlier one in the next.
            return !wait.routine || wait.routine->done;
        case Kind::Async:
            return !wait.operation || wait.operation->isDone();
        case Kind::Nested:
            return false;
    }
    return false;
}

/// Resumes the top routine and follows nested starts and ends until something really waits.
void Advance(Task& task) {
    task.running = true;
    while (!task.stack.empty() && !task.stopRequested) {
        Routine::Handle top = task.stack.back();
        top.promise().wait = {};
        top.resume();
        if (task.stopRequested) {
            break;
        }
        if (top.done()) {
            top.destroy();
            task.stack.pop_back();
            continue;  // the parent goes on in the same frame
        }
        RoutineWait& wait = top.promise().wait;
        if (wait.kind == RoutineWait::Kind::Nested) {
            task.stack.push_back(Typed(wait.nested));
            // The stack now owns the frame; a handle left here would make ReleaseFrames destroy it
            // twice.
            wait.nested = nullptr;
            continue;  // a nested routine starts at once
        }
        break;
    }
    task.running = false;
    if (task.stack.empty() || task.stopRequested) {
        task.stopRequested = false;
        task.finished = true;
        task.state->done = true;
        ReleaseFrames(task);
    }
}

void Compact() {
    auto& tasks = State().tasks;
    // A running task is kept, since Advance still uses it.
    std::erase_if(tasks, [](const std::unique_ptr<Task>& task) { return task->finished && !task->running; });
}
}  // namespace

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    if (!routine.Valid()) {
        return RoutineHandle::Finished();
    }
    auto task = std::make_unique<Task>();
    task->owner = owner;
    task->ownerRef = WeakRef<Component>(owner);
    task->state = std::make_shared<RoutineState>();
    task->stack.push_back(routine.Release());
    // Stays valid when routines started inside Advance grow the list, because the vector holds
    // pointers to tasks.
    Task& started = *task;
    RoutineHandle handle(started.state);
    State().tasks.push_back(std::move(task));
    Advance(started);
    if (State().stepping == 0) {
        Compact();
    }
    return handle;
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    if (!handle.State()) {
        return;
    }
    for (auto& task : State().tasks) {
        if (task->state == handle.State() && !task->finished) {
            Finish(*task);
        }
    }
}

void RoutineScheduler::StopAll(const Component* owner) {
    for (auto& task : State().tasks) {
        if (task->owner == owner && !task->finished) {
            Finish(*task);
        }
    }
}

void RoutineScheduler::Step(Phase phase) {
    auto& state = State();
    ++state.stepping;
    // Routines started during this pass wait for the next one.
    const size_t count = state.tasks.size();
    for (size_t i = 0; i < count; ++i) {
        Task& task = *state.tasks[i];
        if (task.finished) {
            continue;
        }
        // An owner that vanished without StopAll has its routines ended here instead of resumed.
        if (!task.ownerRef) {
            Finish(task);
            continue;
        }
        if (WaitIsOver(task.stack.back().promise().wait, phase)) {
            Advance(task);
        }
    }
    --state.stepping;
    if (state.stepping == 0) {
        Compact();
    }
}

void RoutineScheduler::Clear() {
    for (auto& task : State().tasks) {
        if (!task->finished) {
            Finish(*task);
        }
    }
    if (State().stepping == 0) {
        Compact();
    }
}

size_t RoutineScheduler::Count() {
    size_t count = 0;
    for (const auto& task : State().tasks) {
        count += task->finished ? 0 : 1;
    }
    return count;
}

}  // namespace Engine
