/*
 * Turns each co_await in a routine into a RoutineWait record of what must happen before it
 * resumes. An await_transform overload fills the record, the awaiter moves it into the promise on
 * suspension, and the scheduler reads it there. Awaits with nothing to wait for report ready, and
 * the coroutine runs on without suspending. A Routine destroys its coroutine frame unless Release
 * has handed it over.
 */
#include "platform/core/Routine.h"

#include <exception>
#include <string>

#include "platform/core/AsyncOperation.h"
#include "platform/core/Debug.h"
#include "platform/time/Time.h"

namespace Engine {

namespace {
/// A wait that begins in the current frame and, when timed, ends at `until`.
RoutineWait WaitFromThisFrame(RoutineWait::Kind kind, double until) {
    RoutineWait wait;
    wait.kind = kind;
    wait.frame = Time::frameCount();
    wait.until = until;
    return wait;
}
}  // namespace

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (m_Handle) {
            m_Handle.destroy();
        }
        m_Handle = std::exchange(other.m_Handle, nullptr);
    }
    return *this;
}

Routine::~Routine() {
    if (m_Handle) {
        m_Handle.destroy();
    }
}

void Routine::promise_type::unhandled_exception() {
    // The error is logged and goes no further, so the coroutine reaches its final suspend point as
    // if it had returned, and a parent awaiting it goes on.
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& error) {
        Debug::LogError(std::string("Routine ended by an error: ") + error.what());
    } catch (...) {
        Debug::LogError("Routine ended by an unknown error");
    }
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(NextFrame) {
    return {WaitFromThisFrame(RoutineWait::Kind::NextFrame, 0.0)};
}

// At frame time 10.0 a wait of 0.5 ends at 10.5; the recorded frame keeps even a wait of 0 from
// ending in the same frame.
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitForSeconds request) {
    return {
        WaitFromThisFrame(RoutineWait::Kind::FrameTime, static_cast<double>(Time::time()) + request.seconds)};
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitForRealSeconds request) {
    return {WaitFromThisFrame(RoutineWait::Kind::RealTime, Time::RealtimeSeconds() + request.seconds)};
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitForEndOfFrame) {
    return {WaitFromThisFrame(RoutineWait::Kind::EndOfFrame, 0.0)};
}

Routine::promise_type::ReadyOrWait Routine::promise_type::await_transform(Routine&& nested) {
    if (!nested.Valid()) {
        return {true, {}};
    }
    RoutineWait wait;
    wait.kind = RoutineWait::Kind::Nested;
    // Ownership of the nested frame moves into the wait record; the scheduler must stack it or
    // destroy it.
    wait.nested = nested.Release();
    return {false, std::move(wait)};
}

Routine::promise_type::ReadyOrWait Routine::promise_type::await_transform(const RoutineHandle& handle) {
    if (handle.IsDone()) {
        return {true, {}};
    }
    RoutineWait wait;
    wait.kind = RoutineWait::Kind::Routine;
    // Sharing the state lets the waiter see the end even after the scheduler has dropped that
    // routine's record.
    wait.routine = handle.State();
    return {false, std::move(wait)};
}

Routine::promise_type::ReadyOrWait Routine::promise_type::await_transform(
    std::shared_ptr<AsyncOperation> operation) {
    if (!operation || operation->isDone()) {
        return {true, {}};
    }
    RoutineWait wait;
    wait.kind = RoutineWait::Kind::Async;
    wait.operation = std::move(operation);
    return {false, std::move(wait)};
}

}  // namespace Engine
