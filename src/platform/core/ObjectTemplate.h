#pragma once
/// An object template: one JSON object description (see ObjectBuilder.h) that instantiates into a new
/// object tree, from a bundle or the built-in resources.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/assets/Asset.h"

namespace Engine {

class GameObject;
class Transform;

class ObjectTemplate final : public Asset {
public:
    /// Parses and checks a template; on a fault logs an error naming `name` and returns null.
    static std::shared_ptr<ObjectTemplate> Parse(std::string name, std::string_view text);

    /// Builds a new object tree from the template under `parent` (a root when null) and returns its top.
    GameObject* Instantiate(Transform* parent = nullptr) const;
    const nlohmann::json& description() const { return m_Description; }

    ObjectTemplate(std::string name, nlohmann::json description)
        : Asset(std::move(name)), m_Description(std::move(description)) {}

private:
    nlohmann::json m_Description;
};

}  // namespace Engine
