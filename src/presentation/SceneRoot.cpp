/*
 * Resolves the scene root's two authored corner references from JSON; a key that is absent leaves
 * its reference as it was.
 */
#include "presentation/SceneRoot.h"

#include <nlohmann/json.hpp>

#include "platform/core/ObjectBuilder.h"

void SceneRoot::Deserialize(const nlohmann::json& fields) {
    if (auto it = fields.find("m_lbNode"); it != fields.end()) {
        m_lbNode = Engine::ObjectBuilder::ResolveReference(*it);
    }
    if (auto it = fields.find("m_rtNdoe"); it != fields.end()) {
        m_rtNdoe = Engine::ObjectBuilder::ResolveReference(*it);
    }
}
