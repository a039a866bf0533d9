#pragma once
/// Routines across frames as C++20 coroutines. A function returning `Routine` may `co_await`:
///   NextFrame{}                 resume in the next frame
///   WaitForSeconds{s}           resume once s seconds of frame time have passed
///   WaitForRealSeconds{s}       resume once s seconds of real time have passed
///   WaitForEndOfFrame{}         resume at the end of this frame, after LateUpdate
///   another Routine             run it to its end, then go on (nested, same owner)
///   a RoutineHandle             wait until that started routine has finished
///   a shared_ptr to an AsyncOperation (or derived)   wait until it is done
/// Start one with `Component::StartCoroutine`.
#include <coroutine>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <variant>

namespace Engine {

class AsyncOperation;

/// Shared completion state of a started routine.
struct RoutineState {
    bool done = false;
};

/// Handle of a started routine: wait for it or stop it.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> state) : m_State(std::move(state)) {}
    /// A handle of a routine that never ran (already finished).
    static RoutineHandle Finished() {
        return RoutineHandle(std::make_shared<RoutineState>(RoutineState{true}));
    }
    /// True when the routine ended, was stopped or never started.
    bool IsDone() const { return !m_State || m_State->done; }
    const std::shared_ptr<RoutineState>& State() const { return m_State; }

private:
    std::shared_ptr<RoutineState> m_State;
};

/// Resume in the next frame.
struct NextFrame {};
/// Resume once `seconds` of frame time have passed (never in the same frame).
struct WaitForSeconds {
    double seconds = 0.0;
};
/// Resume once `seconds` of real time have passed (never in the same frame).
struct WaitForRealSeconds {
    double seconds = 0.0;
};
/// Resume at the end of the current frame.
struct WaitForEndOfFrame {};

/// What a suspended routine waits for; filled in by the awaiters, read by the scheduler.
struct RoutineWait {
    enum class Kind { None, NextFrame, FrameTime, RealTime, EndOfFrame, Routine, Async, Nested };
    Kind kind = Kind::None;
    int64_t frame = 0;   // frame in which the wait began
    double until = 0.0;  // time at which a timed wait ends
    std::shared_ptr<RoutineState> routine;
    std::shared_ptr<AsyncOperation> operation;
    std::coroutine_handle<> nested;
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        struct WaitAwaiter {
            RoutineWait wait;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<promise_type> self) {
                self.promise().wait = std::move(wait);
            }
            void await_resume() const noexcept {}
        };
        struct ReadyOrWait {
            bool ready;
            RoutineWait wait;
            bool await_ready() const noexcept { return ready; }
            void await_suspend(std::coroutine_handle<promise_type> self) {
                self.promise().wait = std::move(wait);
            }
            void await_resume() const noexcept {}
        };

        WaitAwaiter await_transform(NextFrame);
        WaitAwaiter await_transform(WaitForSeconds wait);
        WaitAwaiter await_transform(WaitForRealSeconds wait);
        WaitAwaiter await_transform(WaitForEndOfFrame);
        ReadyOrWait await_transform(Routine&& nested);
        ReadyOrWait await_transform(const RoutineHandle& handle);
        ReadyOrWait await_transform(std::shared_ptr<AsyncOperation> operation);
        template <class T>
        requires(std::is_base_of_v<AsyncOperation, T> && !std::is_same_v<T, AsyncOperation>) ReadyOrWait
            await_transform(std::shared_ptr<T> operation) {
            return await_transform(std::shared_ptr<AsyncOperation>(std::move(operation)));
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : m_Handle(std::exchange(other.m_Handle, nullptr)) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    /// True when it holds a coroutine that has not been handed to the scheduler.
    bool Valid() const { return static_cast<bool>(m_Handle); }
    /// Hands the coroutine over; the caller now owns and must destroy it.
    Handle Release() { return std::exchange(m_Handle, nullptr); }

private:
    explicit Routine(Handle handle) : m_Handle(handle) {}
    Handle m_Handle;
};

}  // namespace Engine
