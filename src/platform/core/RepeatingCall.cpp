/*
 * Wraps a plain function in a small coroutine started on the owner, so delays and repeats are
 * routine waits and cancelling means stopping that routine.
 */
#include "platform/core/RepeatingCall.h"

namespace Engine {

namespace {

// The callable is held by value in the coroutine frame, since the frame can outlive the
// InvokeRepeating call that made it.
Routine Repeat(std::function<void()> call, float delay, float rate) {
    if (delay > 0.0f)
        co_await WaitForSeconds{delay};
    for (;;) {
        call();
        if (rate > 0.0f)
            co_await WaitForSeconds{rate};
        else
            co_await NextFrame{};
    }
}

Routine Once(std::function<void()> call, float delay) {
    if (delay > 0.0f)
        co_await WaitForSeconds{delay};
    call();
}

}  // namespace

RoutineHandle InvokeRepeating(Component& owner, std::function<void()> call, float delay, float rate) {
    return owner.StartCoroutine(Repeat(std::move(call), delay, rate));
}

RoutineHandle Invoke(Component& owner, std::function<void()> call, float delay) {
    return owner.StartCoroutine(Once(std::move(call), delay));
}

void CancelInvoke(Component& owner, RoutineHandle& handle) {
    if (!handle.IsDone())
        owner.StopCoroutine(handle);
    // A done handle makes a second cancel a no-op.
    handle = RoutineHandle::Finished();
}

}  // namespace Engine
