/*
 * Parses template text into a checked description once, then builds a fresh object tree from it on
 * each Instantiate.
 */
#include "platform/core/ObjectTemplate.h"

#include "platform/core/Debug.h"
#include "platform/core/ObjectBuilder.h"

namespace Engine {

std::shared_ptr<ObjectTemplate> ObjectTemplate::Parse(std::string name, std::string_view text) {
    // The last argument turns exceptions off; malformed text gives a discarded value instead.
    nlohmann::json description = nlohmann::json::parse(text, nullptr, false);
    if (description.is_discarded()) {
        Debug::LogError("Template \"" + name + "\" is not valid JSON");
        return nullptr;
    }
    const std::string fault = ObjectBuilder::CheckObject(description);
    if (!fault.empty()) {
        Debug::LogError("Template \"" + name + "\" refused: " + fault);
        return nullptr;
    }
    return std::make_shared<ObjectTemplate>(std::move(name), std::move(description));
}

// Skips the checks, relying on Parse having made them.
GameObject* ObjectTemplate::Instantiate(Transform* parent) const {
    return ObjectBuilder::Build({&m_Description}, parent).front();
}

}  // namespace Engine
