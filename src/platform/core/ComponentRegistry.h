#pragma once
/// Component types by name, so scenes and templates can name the components they carry. Each library
/// registers its own types once at start-up (`ComponentRegistry::Register<Main>("Main")`).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "platform/core/Component.h"

namespace Engine {

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    /// Registers T under `typeName`; registering a name again replaces its factory.
    template <class T>
    static void Register(const std::string& typeName) {
        Add(typeName, std::type_index(typeid(T)), [] { return std::make_unique<T>(); });
    }
    static bool IsRegistered(std::string_view typeName);
    /// A new component of the named type, or null when the name is unknown.
    static std::unique_ptr<Component> Create(std::string_view typeName);
    /// Registered name of the component's type, "" when it was never registered.
    static const std::string& NameOf(const Component& component);

private:
    static void Add(const std::string& typeName, std::type_index type, Factory factory);
};

}  // namespace Engine
