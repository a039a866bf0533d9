#pragma once
/// A list whose rows are copies of one template; the facade fills it.
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "platform/core/Component.h"

namespace UiKit {

class UIArray final : public Engine::Component {
public:
    /// Authored as "m_Template": {"ref": id} (the row's transform) or {"ref": id, "type": component type
    /// name} (that component of the row).
    void Deserialize(const nlohmann::json& fields) override;

    /// The component of the template row, cloned for new rows.
    Engine::Component* m_Template = nullptr;
    /// The rows in use.
    std::vector<Engine::Component*> m_Items;
};

}  // namespace UiKit

TM_HOTFIX_TYPE_NAME(UiKit::UIArray, "UiKit.UIArray");
