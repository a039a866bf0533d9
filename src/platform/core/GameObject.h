#pragma once
/// A scene object: name, tag, layer, active flag, a transform and its components. Created with
/// `GameObject::Create`; the world owns it until it is destroyed.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"

namespace Engine {

class Transform;
class RectTransform;

class GameObject final : public Object {
public:
    /// Creates an active object at the origin in the active scene.
    static GameObject* Create(std::string name = "New Game Object");

    /// The first active object with that name; a name with '/' is a path from a root object down.
    static GameObject* Find(std::string_view nameOrPath);
    /// The first active object with that tag, or null.
    static GameObject* FindWithTag(std::string_view tag);
    /// Every active object with that tag, in creation order.
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    Transform* transform() const { return m_Transform; }
    const std::string& tag() const { return m_Tag; }
    void SetTag(std::string tag) { m_Tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_Tag == tag; }
    /// Layer number 0 to 31.
    int layer() const { return m_Layer; }
    /// Sets the layer; numbers outside 0 to 31 are refused with an error.
    void SetLayer(int layer);

    /// The object's own active flag.
    bool activeSelf() const { return m_ActiveSelf; }
    /// Active itself and every parent active.
    bool activeInHierarchy() const { return m_ActiveInHierarchy; }
    /// Activates or deactivates; components get OnEnable / OnDisable (Awake on first activation), and the
    /// routines of deactivated components stop.
    void SetActive(bool active);

    /// Handle of the scene the object belongs to.
    int scene() const { return m_Scene; }

    /// Adds a component of type T and returns it; Awake and OnEnable run at once when the object is active.
    template <class T>
    T* AddComponent();
    /// Adds a component by its registered type name; null (and an error) for an unknown name.
    Component* AddComponent(const std::string& typeName);

    template <class T>
    T* GetComponent() const;
    /// The first component whose registered type name is `typeName`.
    Component* GetComponent(std::string_view typeName) const;
    template <class T>
    std::vector<T*> GetComponents() const;
    /// First component of type T on this object or below it (inactive objects only when asked).
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    /// First component of type T on this object or above it.
    template <class T>
    T* GetComponentInParent() const;

    /// Objects of the transform's children and parent, for the hierarchy searches.
    int ChildCount() const;
    GameObject* ChildObject(int index) const;
    GameObject* ParentObject() const;

    /// Every live component, transform first.
    std::vector<Component*> GetAllComponents() const;

    ~GameObject() override;

protected:
    void DestroyNow() override;

private:
    friend class World;
    friend class Transform;
    friend class Component;
    friend class Runtime;
    friend class Object;
    friend class RectTransform;

    explicit GameObject(std::string name);
    Component* Attach(std::unique_ptr<Component> component);
    /// Recomputes active-in-hierarchy below this object and runs the enable, disable and awake callbacks.
    void RefreshActivation();
    /// Awake and OnEnable for components built while activation was deferred.
    void RunDeferredActivation();
    /// Awake once, then OnEnable when the component is enabled and its object active in the hierarchy.
    static void ActivateComponent(Component& component);
    /// Tells the runtime's pass lists that the components' state may have changed.
    void RefreshPasses();
    void SetSceneRecursive(int scene);
    bool HasDeadComponents() const { return m_HasDeadComponents; }
    void DropDeadComponents();
    /// Keeps `m_RectTransform` current when one of the object's components is destroyed.
    void NoteComponentDestroyed(const Component& component);

    std::vector<std::unique_ptr<Component>> m_Components;
    Transform* m_Transform = nullptr;
    /// The first live rectangle transform, which every UI layout step asks for (up the hierarchy too):
    /// kept at hand instead of a search with a type test per component on each call.
    RectTransform* m_RectTransform = nullptr;
    std::string m_Tag = "Untagged";
    int m_Layer = 0;
    bool m_ActiveSelf = true;
    bool m_ActiveInHierarchy = true;
    bool m_HasDeadComponents = false;
    bool m_BeingDestroyed = false;
    int m_Scene = 0;
    /// Creation order, from 1: the runtime's passes walk objects in it.
    uint64_t m_Order = 0;
};

template <class T>
T* GameObject::AddComponent() {
    return static_cast<T*>(Attach(std::make_unique<T>()));
}

template <class T>
T* GameObject::GetComponent() const {
    if constexpr (std::is_same_v<T, RectTransform>) {
        return m_RectTransform;
    } else {
        for (const auto& component : m_Components) {
            if (!component->IsDestroyed()) {
                if (auto* typed = dynamic_cast<T*>(component.get())) {
                    return typed;
                }
            }
        }
        return nullptr;
    }
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> found;
    for (const auto& component : m_Components) {
        if (!component->IsDestroyed()) {
            if (auto* typed = dynamic_cast<T*>(component.get())) {
                found.push_back(typed);
            }
        }
    }
    return found;
}

template <class T>
T* Component::GetComponent() const {
    return m_GameObject->GetComponent<T>();
}

template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return m_GameObject->GetComponentInChildren<T>(includeInactive);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !m_ActiveInHierarchy) {
        return nullptr;
    }
    if (T* own = GetComponent<T>()) {
        return own;
    }
    for (int i = 0; i < ChildCount(); ++i) {
        if (T* found = ChildObject(i)->GetComponentInChildren<T>(includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    if (!includeInactive && !m_ActiveInHierarchy) {
        return found;
    }
    for (T* own : GetComponents<T>()) {
        found.push_back(own);
    }
    for (int i = 0; i < ChildCount(); ++i) {
        for (T* below : ChildObject(i)->GetComponentsInChildren<T>(includeInactive)) {
            found.push_back(below);
        }
    }
    return found;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* at = this; at != nullptr; at = at->ParentObject()) {
        if (T* found = at->GetComponent<T>()) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace Engine
