#pragma once
/// Timed calls on a component: once after a delay, or again and again at a rate, on frame time. They run
/// as routines of the component, so they stop when it is disabled or its object deactivated, and a
/// handle cancels them.
#include <functional>

#include "platform/core/Component.h"

namespace Engine {

/// Calls `call` after `delay` seconds (at once, in this frame, for 0 or less), then every `rate` seconds;
/// a rate of 0 or less calls once per frame.
RoutineHandle InvokeRepeating(Component& owner, std::function<void()> call, float delay, float rate);
/// Calls `call` once after `delay` seconds (at once for 0 or less).
RoutineHandle Invoke(Component& owner, std::function<void()> call, float delay);
/// Cancels a call started by InvokeRepeating or Invoke; a finished handle is ignored.
void CancelInvoke(Component& owner, RoutineHandle& handle);

}  // namespace Engine
