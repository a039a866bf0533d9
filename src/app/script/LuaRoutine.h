#pragma once
/// Interpreted routines that compiled components can run across frames: a Lua function runs as a Lua
/// coroutine, resumed once per wait. Yielding a positive number waits that many seconds of frame time;
/// yielding anything else (or nothing) waits one frame. A failure is logged with its traceback and ends the
/// routine; a routine whose domain has gone ends quietly.
#include "app/hotfix/Variant.h"
#include "platform/core/Routine.h"

namespace Script {

class LuaDomain;

/// A routine that runs the Lua function held in `function`.
Engine::Routine MakeLuaRoutine(LuaDomain& domain, Variant function);

}  // namespace Script
