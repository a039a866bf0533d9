#pragma once
/// Marks the root object of a battle scene; the two corner references are authored with the scene and read
/// by the module.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class SceneRoot : public Engine::Component {
public:
    Engine::WeakRef<Engine::GameObject> m_lbNode;  ///< authored reference
    Engine::WeakRef<Engine::GameObject> m_rtNdoe;  ///< authored reference (spelled so)

    void Deserialize(const nlohmann::json& fields) override;
};
