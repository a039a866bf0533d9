/*
 * Runs the life of a scene object: it owns the components, works out whether the object is active
 * in the hierarchy, and fires the component callbacks when that changes. Attach is the single way
 * in for components, and ActivateComponent is the gate that Awake and OnEnable pass through.
 * SetActive changes the object's own flag, then RefreshActivation carries the result down the
 * tree, parent before child. While the world defers activation, objects are handed to it and
 * RunDeferredActivation makes the callbacks later. Destroyed components stay in the list until
 * DropDeadComponents, so the walks test IsDestroyed.
 */
#include "platform/core/GameObject.h"

#include "platform/core/ComponentPasses.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"

namespace Engine {

namespace {
// Empty parts are dropped, so "/A//B/" yields "A" and "B", and "/" yields nothing. The parts are
// views into the caller's text and must not outlive it.
std::vector<std::string_view> SplitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        if (!part.empty()) {
            parts.push_back(part);
        }
        if (slash == std::string_view::npos) {
            break;
        }
        path.remove_prefix(slash + 1);
    }
    return parts;
}
}  // namespace

void GameObject::ActivateComponent(Component& component) {
    if (!component.m_Awoken) {
        // Set before the call so that an Awake which activates its own object again cannot run
        // twice.
        component.m_Awoken = true;
        component.Awake();
    }
    // Tested after Awake, since Awake itself may disable or destroy the component or deactivate
    // the object. m_EnableCalled pairs each OnEnable with one later OnDisable.
    if (component.m_Enabled && !component.m_EnableCalled && !component.IsDestroyed() &&
        component.gameObject()->activeInHierarchy()) {
        component.m_EnableCalled = true;
        component.OnEnable();
    }
}

GameObject::GameObject(std::string name) : m_Order(World::Get().Passes().NextObjectOrder()) {
    // The name comes first because Attach copies it to the component.
    SetName(std::move(name));
    m_Transform = static_cast<Transform*>(Attach(std::make_unique<Transform>()));
    // Attach copied m_Transform while it was still null, so the transform's pointer to itself is
    // filled in here.
    m_Transform->m_Transform = m_Transform;
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name) {
    return World::Get().Add(std::unique_ptr<GameObject>(new GameObject(std::move(name))));
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    const World& world = World::Get();
    if (nameOrPath.find('/') == std::string_view::npos) {
        for (size_t slot = 0; slot < world.SlotCount(); ++slot) {
            GameObject* object = world.At(slot);
            if (object != nullptr && object->activeInHierarchy() && object->name() == nameOrPath) {
                return object;
            }
        }
        return nullptr;
    }
    const auto parts = SplitPath(nameOrPath);
    if (parts.empty()) {
        return nullptr;
    }
    // Only slashes can precede the first part, so the first match is that part itself. For "/A/B"
    // the rest is "/B", searched below the root named "A".
    const std::string_view rest = nameOrPath.substr(nameOrPath.find(parts[0]) + parts[0].size());
    for (size_t slot = 0; slot < world.SlotCount(); ++slot) {
        GameObject* object = world.At(slot);
        if (object == nullptr || object->transform()->parent() != nullptr || object->name() != parts[0]) {
            continue;
        }
        // Several roots may share a name, so a root without an active match does not end the
        // search. Only the object found has to be active.
        Transform* found = parts.size() == 1 ? object->transform() : object->transform()->Find(rest);
        if (found != nullptr && found->gameObject()->activeInHierarchy()) {
            return found->gameObject();
        }
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    const World& world = World::Get();
    for (size_t slot = 0; slot < world.SlotCount(); ++slot) {
        GameObject* object = world.At(slot);
        if (object != nullptr && object->activeInHierarchy() && object->CompareTag(tag)) {
            return object;
        }
    }
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> found;
    for (GameObject* object : World::Get().LiveObjects()) {
        if (object->activeInHierarchy() && object->CompareTag(tag)) {
            found.push_back(object);
        }
    }
    return found;
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Debug::LogError("A game object's layer must be in the range 0 to 31, got " + std::to_string(layer));
        return;
    }
    m_Layer = layer;
}

void GameObject::SetActive(bool active) {
    if (IsDestroyed() || m_ActiveSelf == active) {
        return;
    }
    m_ActiveSelf = active;
    RefreshActivation();
}

void GameObject::RefreshActivation() {
    const Transform* parent = m_Transform->parent();
    // Reads the parent's stored result, so the parent must be updated before its children. An
    // object with its own flag set under an inactive parent gets false here.
    const bool now = m_ActiveSelf && (parent == nullptr || parent->gameObject()->m_ActiveInHierarchy);
    // An unchanged result ends the walk for this whole branch, as nothing below depends on
    // anything else that changed.
    if (now == m_ActiveInHierarchy) {
        return;
    }
    m_ActiveInHierarchy = now;
    World& world = World::Get();
    // The pass lists are refreshed before any callback runs, so callbacks already see them in the
    // new state.
    RefreshPasses();
    if (now && world.ActivationDeferred()) {
        world.DeferActivation(this);
    }
    // Walks by index because a callback may add components and reallocate the vector. The
    // components are held by pointer, so the reference stays good.
    for (size_t i = 0; i < m_Components.size(); ++i) {
        Component& component = *m_Components[i];
        if (component.IsDestroyed()) {
            continue;
        }
        if (now) {
            if (!world.ActivationDeferred()) {
                ActivateComponent(component);
            }
        } else {
            if (component.m_EnableCalled) {
                // Cleared before the callback so that a nested deactivation or destruction does
                // not call OnDisable again.
                component.m_EnableCalled = false;
                component.OnDisable();
            }
            // Runs even for components that never got OnEnable, as those may have routines too.
            RoutineScheduler::StopAll(&component);
        }
        if (m_ActiveInHierarchy != now || IsDestroyed()) {
            break;  // a callback deactivated or destroyed the object: the nested call finished the walk
        }
    }
    // A copy, because callbacks may reparent children during the walk. Each child recomputes from
    // its parent's current state, so a nested change above does no harm.
    const std::vector<Transform*> children = m_Transform->m_Children;
    for (Transform* child : children) {
        if (!child->IsDestroyed()) {
            child->gameObject()->RefreshActivation();
        }
    }
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
    Component* added = component.get();
    added->m_GameObject = this;
    added->m_Transform = m_Transform;
    added->SetName(name());
    ComponentPasses& passes = World::Get().Passes();
    added->m_ObjectOrder = m_Order;
    added->m_AttachOrder = passes.NextAttachOrder();
    m_Components.push_back(std::move(component));
    // Only the first rectangle transform is cached; a later one takes over when
    // NoteComponentDestroyed drops the first.
    if (m_RectTransform == nullptr) {
        m_RectTransform = dynamic_cast<RectTransform*>(added);
        if (m_RectTransform != nullptr) {
            Transform::NoteHierarchyChanged();
            RectTransform::NoteReplaced(*this);
        }
    }
    passes.Refresh(*added);
    // m_Transform is null only while the constructor attaches the transform, which therefore gets
    // no callbacks here. For other components on an active object, Awake and OnEnable run before
    // the caller receives the pointer, unless activation is deferred.
    if (m_ActiveInHierarchy && m_Transform != nullptr) {
        World& world = World::Get();
        if (world.ActivationDeferred()) {
            world.DeferActivation(this);
        } else {
            ActivateComponent(*added);
        }
    }
    return added;
}

Component* GameObject::AddComponent(const std::string& typeName) {
    auto component = ComponentRegistry::Create(typeName);
    if (!component) {
        Debug::LogError("Unknown component type \"" + typeName + "\" on game object \"" + name() + "\"");
        return nullptr;
    }
    return Attach(std::move(component));
}

Component* GameObject::GetComponent(std::string_view typeName) const {
    for (const auto& component : m_Components) {
        if (!component->IsDestroyed() && ComponentRegistry::NameOf(*component) == typeName) {
            return component.get();
        }
    }
    return nullptr;
}

std::vector<Component*> GameObject::GetAllComponents() const {
    std::vector<Component*> all;
    for (const auto& component : m_Components) {
        if (!component->IsDestroyed()) {
            all.push_back(component.get());
        }
    }
    return all;
}

int GameObject::ChildCount() const {
    return m_Transform->childCount();
}

GameObject* GameObject::ChildObject(int index) const {
    Transform* child = m_Transform->GetChild(index);
    return child != nullptr ? child->gameObject() : nullptr;
}

GameObject* GameObject::ParentObject() const {
    return m_Transform->parent() != nullptr ? m_Transform->parent()->gameObject() : nullptr;
}

void GameObject::DestroyNow() {
    if (IsDestroyed() || m_BeingDestroyed) {
        return;
    }
    // Guards against re-entry from the callbacks below, during which IsDestroyed still returns
    // false for this object.
    m_BeingDestroyed = true;
    // A destroyed tree is journaled once, by its top object.
    const Transform* parent = m_Transform->parent();
    if (parent == nullptr || !parent->gameObject()->m_BeingDestroyed)
        World::Get().JournalObject(false, GetInstanceID());
    // Every component is disabled before the first is destroyed, so OnDisable can still use its
    // siblings.
    for (size_t i = 0; i < m_Components.size(); ++i) {
        Component& component = *m_Components[i];
        if (!component.IsDestroyed() && component.m_EnableCalled) {
            component.m_EnableCalled = false;
            component.OnDisable();
        }
    }
    for (size_t i = 0; i < m_Components.size(); ++i) {
        Component& component = *m_Components[i];
        if (!component.IsDestroyed()) {
            component.DestroyNow();
        }
    }
    // Copied because each child detaches itself from this transform as it is destroyed.
    const std::vector<Transform*> children = m_Transform->m_Children;
    for (Transform* child : children) {
        child->gameObject()->DestroyNow();
    }
    m_Transform->DetachFromParent();
    m_ActiveInHierarchy = false;
    RefreshPasses();  // components added by the destroy callbacks
    // Comes last among the state changes, so the callbacks above still find a live object.
    MarkDestroyed();
    World::Get().NoteDestroyed();
}

void GameObject::RunDeferredActivation() {
    if (IsDestroyed() || !m_ActiveInHierarchy) {
        return;
    }
    // The active flag is tested at each step because a callback may deactivate the object.
    // Components already awake and enabled are passed over by ActivateComponent, so a repeated run
    // is harmless.
    for (size_t i = 0; i < m_Components.size() && m_ActiveInHierarchy; ++i) {
        Component& component = *m_Components[i];
        if (!component.IsDestroyed()) {
            ActivateComponent(component);
        }
    }
}

void GameObject::SetSceneRecursive(int scene) {
    m_Scene = scene;
    for (Transform* child : m_Transform->m_Children) {
        child->gameObject()->SetSceneRecursive(scene);
    }
}

void GameObject::RefreshPasses() {
    ComponentPasses& passes = World::Get().Passes();
    for (const auto& component : m_Components) {
        passes.Refresh(*component);
    }
}

// The component must already report itself destroyed when this is called, or the search below
// would pick it again.
void GameObject::NoteComponentDestroyed(const Component& component) {
    if (&component != m_RectTransform) {
        return;
    }
    m_RectTransform = nullptr;
    Transform::NoteHierarchyChanged();
    for (const auto& other : m_Components) {
        if (!other->IsDestroyed()) {
            if (auto* rect = dynamic_cast<RectTransform*>(other.get())) {
                m_RectTransform = rect;
                break;
            }
        }
    }
    RectTransform::NoteReplaced(*this);
}

void GameObject::DropDeadComponents() {
    // Frees the components and shifts the rest down, so it must not run during an index walk over
    // the list.
    std::erase_if(m_Components, [](const std::unique_ptr<Component>& c) { return c->IsDestroyed(); });
    m_HasDeadComponents = false;
}

}  // namespace Engine
