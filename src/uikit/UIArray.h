#pragma once
/// A list whose rows are copies of one template; the facade fills it.
#include <vector>

#include "platform/core/Component.h"

namespace UiKit {

class UIArray final : public Engine::Component {
public:
    /// The component of the template row, cloned for new rows.
    Engine::Component* m_Template = nullptr;
    /// The rows in use.
    std::vector<Engine::Component*> m_Items;
};

}  // namespace UiKit
