/*
 * Publishes the window operations to the domain's Lua state. The CanvasWindows functions are bound
 * directly, without wrappers, so their own signatures decide what scripts pass and receive.
 */
#include "app/bindings/WindowBindings.h"

#include "app/bindings/Binder.h"
#include "platform/assets/Asset.h"
#include "platform/core/GameObject.h"
#include "uikit/CanvasWindows.h"

void WindowBindings::Register(Script::LuaDomain& domain) {
    using Binding::Bind;
    using Script::RegisterFunction;
    using UiKit::CanvasWindows;
    lua_State* state = domain.State();
    RegisterFunction(state, "UiKit.CanvasWindows.Open", Bind<&CanvasWindows::Open>(domain));
    RegisterFunction(state, "UiKit.CanvasWindows.Close", Bind<&CanvasWindows::Close>(domain));
    RegisterFunction(state, "UiKit.CanvasWindows.Find", Bind<&CanvasWindows::Find>(domain));
    // Scripts use GetOpenCount, while the C++ function is OpenCount.
    RegisterFunction(state, "UiKit.CanvasWindows.GetOpenCount", Bind<&CanvasWindows::OpenCount>(domain));
}
