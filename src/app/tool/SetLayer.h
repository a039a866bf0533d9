#pragma once
/// Sets a named layer on the instance of a template holder and on all its descendants; bound to
/// authored events or called by the module.
#include <string>

#include "app/hotfix/HotFixTypeName.h"
#include "framework/res/PrefabHolder.h"
#include "platform/core/Component.h"

namespace ZEL {

class SetLayer final : public Engine::Component {
public:
    /// Authored as "m_Layer": layer name and "m_Prefab": {"ref": id of the holder's object}.
    void Deserialize(const nlohmann::json& fields) override;

    /// Nothing without a holder or a layer name; otherwise the layer on the holder's instance, if any.
    void OnSetLayer();
    /// The layer named m_Layer on go and every descendant, in child order (inactive ones included).
    void SetLayerRecursively(Engine::GameObject* go);

    std::string m_Layer;
    Engine::WeakRef<PrefabHolder> m_Prefab;
};

}  // namespace ZEL

TM_HOTFIX_TYPE_NAME(ZEL::SetLayer, "ZEL.SetLayer");
