/*
 * Puts a layer, chosen by name, on the object that a prefab holder supplies. Deserialize fills in
 * the name and the holder reference. OnSetLayer then resolves the holder and passes its instance
 * to SetLayerRecursively, which walks down the tree.
 */
#include "app/tool/SetLayer.h"

#include <nlohmann/json.hpp>

#include "app/hotfix/EngineTypes.h"
#include "app/hotfix/HotFixSlot.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/ObjectBuilder.h"

namespace ZEL {

void SetLayer::Deserialize(const nlohmann::json& fields) {
    m_Layer = fields.value("m_Layer", m_Layer);
    if (fields.contains("m_Prefab")) {
        // A reference that does not resolve leaves m_Prefab as it was.
        if (Engine::GameObject* holderObject = Engine::ObjectBuilder::ResolveReference(fields["m_Prefab"]))
            m_Prefab = holderObject->GetComponent<PrefabHolder>();
    }
}

void SetLayer::OnSetLayer() {
    TM_HOTFIX_SLOT(ZEL::SetLayer, OnSetLayer, this);
    // The reference is weak, so the holder is looked up on each call and may be gone by then.
    PrefabHolder* holder = m_Prefab.Get();
    if (holder == nullptr || m_Layer.empty())
        return;
    if (Engine::GameObject* instance = holder->GetPrefab())
        SetLayerRecursively(instance);
}

void SetLayer::SetLayerRecursively(Engine::GameObject* go) {
    TM_HOTFIX_SLOT(ZEL::SetLayer, SetLayerRecursively, this, go);
    if (go == nullptr)
        return;
    go->SetLayer(Engine::LayerMask::NameToLayer(m_Layer));
    for (int i = 0; i < go->ChildCount(); ++i) SetLayerRecursively(go->ChildObject(i));
}

}  // namespace ZEL
