#pragma once
/// A list whose rows are copies of one of several templates, chosen per row by type, under a grid layout.
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "platform/core/Component.h"
#include "platform/ui/LayoutGroup.h"

namespace UiKit {

class UIArray2 : public Engine::Component {
public:
    /// One template per row type. Authored as a list like UIArray's "m_Template".
    std::vector<Engine::WeakRef<Engine::Component>> m_Templates;
    /// The group under which rows are placed.
    Engine::WeakRef<Engine::GridLayoutGroup> m_Layout;
    /// The rows made, in order.
    std::vector<Engine::WeakRef<Engine::Component>> m_Items;

    void Deserialize(const nlohmann::json& fields) override;
    /// Hides every template.
    void Start() override;
    /// A shown copy of the template of `type` under the layout, appended to the rows; a type outside the
    /// templates logs "ui array type error:" and the type, and adds nothing (null).
    Engine::Component* AddItem(int32_t type);
    /// Destroys every row, then adds one row per type in order (bad types logged and skipped).
    void FillArray(const std::vector<int32_t>& types);
    /// Destroys every row.
    void ClearArray();
    /// Destroys the row at idx and unlists it; an index outside the rows is ignored.
    void RemoveIem(int32_t idx);
};

}  // namespace UiKit

TM_HOTFIX_TYPE_NAME(UiKit::UIArray2, "UiKit.UIArray2");
