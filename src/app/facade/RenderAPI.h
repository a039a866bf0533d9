#pragma once
/// The script facade's static state.
#include <memory>

#include "app/facade/RenderEvent.h"

class RenderAPI {
public:
    /// The process's callback table, made with the facade's static state before any raiser runs. Raisers
    /// and listeners reach it here at each use, so a table the module puts in place takes effect at once.
    static inline std::shared_ptr<GameDll::RenderEvent> GRenderEvent =
        std::make_shared<GameDll::RenderEvent>();
};
