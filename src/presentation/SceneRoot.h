#pragma once
/// Marks the root object of a battle scene; the two corner references are authored with the scene and read
/// by the module.
#include "app/hotfix/HotFixTypeName.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class SceneRoot : public Engine::Component {
public:
    Engine::WeakRef<Engine::GameObject> m_lbNode;  ///< authored reference
    Engine::WeakRef<Engine::GameObject> m_rtNdoe;  ///< authored reference (spelled so)

    void Deserialize(const nlohmann::json& fields) override;
};

TM_HOTFIX_TYPE_NAME(SceneRoot, "SceneRoot");
