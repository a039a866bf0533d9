/*
 * Keeps two process-wide tables, filled together by Add: one makes components from a type name,
 * the other finds the name from a component's dynamic type.
 */
#include "platform/core/ComponentRegistry.h"

#include <map>

namespace Engine {

namespace {
struct Registry {
    std::map<std::string, ComponentRegistry::Factory, std::less<>> factories;
    std::map<std::type_index, std::string> names;
};

Registry& State() {
    static Registry registry;
    return registry;
}
}  // namespace

void ComponentRegistry::Add(const std::string& typeName, std::type_index type, Factory factory) {
    State().factories[typeName] = std::move(factory);
    // A type registered under two names reports the later one, though both names create it.
    State().names[type] = typeName;
}

bool ComponentRegistry::IsRegistered(std::string_view typeName) {
    return State().factories.find(typeName) != State().factories.end();
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view typeName) {
    const auto found = State().factories.find(typeName);
    return found == State().factories.end() ? nullptr : found->second();
}

const std::string& ComponentRegistry::NameOf(const Component& component) {
    static const std::string unregistered;
    // The match is exact: an unregistered subclass does not get its base's name.
    const auto found = State().names.find(std::type_index(typeid(component)));
    return found == State().names.end() ? unregistered : found->second;
}

}  // namespace Engine
