#pragma once
/// Holds one line of text for the editor's inspector.
#include <string>

#include "platform/core/Component.h"

namespace ZEL {

class InspectorLog final : public Engine::Component {
public:
    std::string Log;
};

}  // namespace ZEL
