/*
 * Reads the authored template reference of a list and resolves it to a component, either the row's
 * transform or the component type the reference names.
 */
#include "uikit/UIArray.h"

#include <nlohmann/json.hpp>

#include "platform/core/Debug.h"
#include "platform/core/ObjectBuilder.h"
#include "platform/core/Transform.h"

namespace UiKit {

void UIArray::Deserialize(const nlohmann::json& fields) {
    // Indexing const JSON with an absent key is undefined, so the test comes first.
    if (!fields.contains("m_Template")) {
        return;
    }
    const nlohmann::json& reference = fields["m_Template"];
    Engine::GameObject* row = Engine::ObjectBuilder::ResolveReference(reference);
    if (row == nullptr) {
        Engine::Debug::LogError("UIArray on \"" + gameObject()->name() + "\": m_Template names no object");
        return;
    }
    if (!reference.contains("type")) {
        m_Template = row->transform();
        return;
    }
    // A type the row lacks sets m_Template to null, whereas an unresolved row leaves it unchanged.
    m_Template = row->GetComponent(reference["type"].get<std::string>());
    if (m_Template == nullptr) {
        Engine::Debug::LogError("UIArray on \"" + gameObject()->name() + "\": the template row has no " +
                                reference["type"].dump());
    }
}

}  // namespace UiKit
