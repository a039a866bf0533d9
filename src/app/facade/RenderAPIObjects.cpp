/*
 * Lets callers work on game objects and components that may be null or already destroyed. IsNull
 * defines what counts as absent, and TransformOf builds on it to turn a component into its
 * transform or null. The placement, parenting and lookup methods then act on that transform, or
 * fall back to doing nothing or returning a neutral value. Some of them log the absent target and
 * others stay silent, so the log does not show every skipped call. Overloads for components and
 * game objects share the same rules.
 */
#include "app/facade/RenderAPI.h"
#include "app/hotfix/EngineTypes.h"
#include "app/hotfix/HotFixSlot.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RecyclingListView.h"

namespace {

/// The transform of a present component, null for an absent one.
Engine::Transform* TransformOf(const Engine::Component* com) {
    // A null result is the single signal for absence here, which spares the callers from testing
    // the component, its destroyed flag and its game object one by one.
    return RenderAPI::IsNull(com) ? nullptr : com->transform();
}

}  // namespace

bool RenderAPI::IsNull(const Engine::Component* com) {
    // IsNull names two overloads, so the slot needs the exact function-pointer type to pick this
    // one. The same holds for the other slots in this group that spell out a type.
    TM_HOTFIX_SLOT_OF(RenderAPI, IsNull, bool (*)(const Engine::Component*), nullptr, com);
    // The order matters: the null test has to come before the two member calls. A component also
    // counts as absent when its game object is destroyed, even if its own flag is not set.
    return com == nullptr || com->IsDestroyed() || IsNull(com->gameObject());
}

bool RenderAPI::IsNull(const Engine::GameObject* com) {
    TM_HOTFIX_SLOT_OF(RenderAPI, IsNull, bool (*)(const Engine::GameObject*), nullptr, com);
    return com == nullptr || com->IsDestroyed();
}

void RenderAPI::SetActive(Engine::GameObject* com, bool active) {
    TM_HOTFIX_SLOT_OF(RenderAPI, SetActive, void (*)(Engine::GameObject*, bool), nullptr, com, active);
    if (!IsNull(com))
        com->SetActive(active);
}

void RenderAPI::SetActive(Engine::Component* com, bool active) {
    TM_HOTFIX_SLOT_OF(RenderAPI, SetActive, void (*)(Engine::Component*, bool), nullptr, com, active);
    // Switches the whole game object, not just this component, so the other components on it are
    // affected as well.
    if (!IsNull(com))
        com->gameObject()->SetActive(active);
}

void RenderAPI::SetActiveIfNeed(Engine::GameObject* com, bool active) {
    TM_HOTFIX_SLOT_OF(RenderAPI, SetActiveIfNeed, void (*)(Engine::GameObject*, bool), nullptr, com, active);
    // Compares with the object's own flag and skips the call when nothing would change. An object
    // whose flag is already true is left alone even if a parent keeps it inactive.
    if (!IsNull(com) && com->activeSelf() != active)
        com->SetActive(active);
}

bool RenderAPI::GetActive(const Engine::GameObject* com) {
    TM_HOTFIX_SLOT_OF(RenderAPI, GetActive, bool (*)(const Engine::GameObject*), nullptr, com);
    // An absent object reads as inactive, so false does not prove that the object still exists.
    return !IsNull(com) && com->activeSelf();
}

bool RenderAPI::GetActive(const Engine::Component* com) {
    TM_HOTFIX_SLOT_OF(RenderAPI, GetActive, bool (*)(const Engine::Component*), nullptr, com);
    return !IsNull(com) && com->gameObject()->activeSelf();
}

void RenderAPI::SetPosition(Engine::Component* com, Engine::Vector3 pos) {
    TM_HOTFIX_SLOT_OF(RenderAPI, SetPosition, void (*)(Engine::Component*, Engine::Vector3), nullptr, com,
                      pos);
    // An absent component is skipped without a log entry, unlike in SetScale and the rotation
    // setters.
    if (Engine::Transform* transform = TransformOf(com))
        transform->SetPosition(pos);
}

void RenderAPI::SetPositionByOffset(Engine::Component* com, float dx, float dy, float dz) {
    TM_HOTFIX_SLOT_OF(RenderAPI, SetPositionByOffset, void (*)(Engine::Component*, float, float, float),
                      nullptr, com, dx, dy, dz);
    if (Engine::Transform* transform = TransformOf(com))
        transform->SetPosition(transform->position() + Engine::Vector3{dx, dy, dz});
}

Engine::Vector3 RenderAPI::GetPosition(const Engine::Component* com) {
    TM_HOTFIX_SLOT_OF(RenderAPI, GetPosition, Engine::Vector3(*)(const Engine::Component*), nullptr, com);
    if (Engine::Transform* transform = TransformOf(com))
        return transform->position();
    Engine::Debug::LogError("GetPosition com is null");
    // The zero vector is also a valid position, so only the log entry separates an absent
    // component from one at the origin.
    return Engine::Vector3::zero();
}

void RenderAPI::SetLocalPosition(Engine::Component* com, Engine::Vector3 pos) {
    TM_HOTFIX_SLOT_OF(RenderAPI, SetLocalPosition, void (*)(Engine::Component*, Engine::Vector3), nullptr,
                      com, pos);
    if (Engine::Transform* transform = TransformOf(com))
        transform->SetLocalPosition(pos);
}

Engine::Vector3 RenderAPI::GetLocalPosition(const Engine::Component* com) {
    TM_HOTFIX_SLOT_OF(RenderAPI, GetLocalPosition, Engine::Vector3(*)(const Engine::Component*), nullptr,
                      com);
    if (Engine::Transform* transform = TransformOf(com))
        return transform->localPosition();
    Engine::Debug::LogError("GetLocalPosition com is null");
    return Engine::Vector3::zero();
}

void RenderAPI::SetScale(Engine::Component* com, Engine::Vector3 scale) {
    TM_HOTFIX_SLOT_OF(RenderAPI, SetScale, void (*)(Engine::Component*, Engine::Vector3), nullptr, com,
                      scale);
    if (Engine::Transform* transform = TransformOf(com)) {
        // Sets the scale relative to the parent; a scaled parent still affects the final size.
        transform->SetLocalScale(scale);
        return;
    }
    Engine::Debug::LogError("SetScale com is null");
}

Engine::Vector3 RenderAPI::GetScale(const Engine::Component* com) {
    TM_HOTFIX_SLOT_OF(RenderAPI, GetScale, Engine::Vector3(*)(const Engine::Component*), nullptr, com);
    if (Engine::Transform* transform = TransformOf(com))
        return transform->localScale();
    Engine::Debug::LogError("GetScale com is null");
    // Falls back to one, not zero, because one is the scale that changes nothing: a caller that
    // multiplies by the result keeps its size instead of collapsing to nothing.
    return Engine::Vector3::one();
}

void RenderAPI::SetEulaRotation(Engine::Component* com, Engine::Vector3 rotation) {
    TM_HOTFIX_SLOT_OF(RenderAPI, SetEulaRotation, void (*)(Engine::Component*, Engine::Vector3), nullptr, com,
                      rotation);
    if (Engine::Transform* transform = TransformOf(com)) {
        // These are world angles, independent of the parent; SetLocalEulaRotation is the
        // counterpart that sets them relative to it.
        transform->SetEulerAngles(rotation);
        return;
    }
    Engine::Debug::LogError("SetEulaRotation com is null");
}

Engine::Vector3 RenderAPI::GetEulaRotation(const Engine::Component* com) {
    TM_HOTFIX_SLOT_OF(RenderAPI, GetEulaRotation, Engine::Vector3(*)(const Engine::Component*), nullptr, com);
    if (Engine::Transform* transform = TransformOf(com))
        return transform->eulerAngles();
    Engine::Debug::LogError("GetEulaRotation com is null");
    // Zero angles stand for no rotation, the neutral value that GetLocalEulaRotation also returns
    // for an absent component.
    return Engine::Vector3::zero();
}

void RenderAPI::SetLocalEulaRotation(Engine::Component* com, Engine::Vector3 rotation) {
    TM_HOTFIX_SLOT_OF(RenderAPI, SetLocalEulaRotation, void (*)(Engine::Component*, Engine::Vector3), nullptr,
                      com, rotation);
    if (Engine::Transform* transform = TransformOf(com)) {
        transform->SetLocalEulerAngles(rotation);
        return;
    }
    Engine::Debug::LogError("SetLocalEulaRotation com is null");
}

Engine::Vector3 RenderAPI::GetLocalEulaRotation(const Engine::Component* com) {
    TM_HOTFIX_SLOT_OF(RenderAPI, GetLocalEulaRotation, Engine::Vector3(*)(const Engine::Component*), nullptr,
                      com);
    if (Engine::Transform* transform = TransformOf(com))
        return transform->localEulerAngles();
    Engine::Debug::LogError("GetLocalEulaRotation com is null");
    return Engine::Vector3::zero();
}

// Brings scale, rotation and position back to neutral. resetLocal decides what the last two are
// measured against: under a parent at (10, 0, 0), true puts the component at its parent's place,
// (10, 0, 0) in the world, while false puts it at the world origin.
void RenderAPI::ResetTransform(Engine::Component* com, bool resetLocal) {
    TM_HOTFIX_SLOT_OF(RenderAPI, ResetTransform, void (*)(Engine::Component*, bool), nullptr, com,
                      resetLocal);
    Engine::Transform* transform = TransformOf(com);
    if (transform == nullptr) {
        Engine::Debug::LogError("ResetTransform com is null");
        return;
    }
    // The scale is reset locally in both modes, so with a scaled parent the world size need not be
    // one even when resetLocal is false.
    transform->SetLocalScale(Engine::Vector3::one());
    if (resetLocal) {
        transform->SetLocalEulerAngles(Engine::Vector3::zero());
        transform->SetLocalPosition(Engine::Vector3::zero());
    } else {
        transform->SetEulerAngles(Engine::Vector3::zero());
        transform->SetPosition(Engine::Vector3::zero());
    }
}

void RenderAPI::SetParent(Engine::Component* child, Engine::Transform* parent, bool worldPositionStays) {
    TM_HOTFIX_SLOT_OF(RenderAPI, SetParent, void (*)(Engine::Component*, Engine::Transform*, bool), nullptr,
                      child, parent, worldPositionStays);
    // Only the child is tested for absence; parent is handed on to the transform as given.
    Engine::Transform* transform = TransformOf(child);
    if (transform == nullptr) {
        Engine::Debug::LogError("SetParent com is null");
        return;
    }
    transform->SetParent(parent, worldPositionStays);
}

Engine::Transform* RenderAPI::GetParent(const Engine::Component* child) {
    TM_HOTFIX_SLOT_OF(RenderAPI, GetParent, Engine::Transform * (*)(const Engine::Component*), nullptr,
                      child);
    Engine::Transform* transform = TransformOf(child);
    if (transform == nullptr) {
        Engine::Debug::LogError("GetParent com is null");
        return nullptr;
    }
    // Null can mean two things to the caller: an absent child, which was logged above, or a
    // transform whose own parent() is null, which is not logged.
    return transform->parent();
}

Engine::GameObject* RenderAPI::Instantiate(const Engine::GameObject* src) {
    TM_HOTFIX_SLOT_OF(RenderAPI, Instantiate, Engine::GameObject * (*)(const Engine::GameObject*), nullptr,
                      src);
    Engine::GameObject* copy = Engine::Object::Instantiate(src);
    if (copy == nullptr)
        return nullptr;
    // Same siblings, same local placement: the copy sits exactly where src sits.
    Engine::Transform* transform = copy->transform();
    // The parent has to be set before the local values, because they are relative to it, and a
    // move that keeps the world position recalculates them. Set first on an unparented copy, a
    // local (1, 0, 0) would stay at world (1, 0, 0) and turn into local (-9, 0, 0) under an
    // unrotated, unscaled parent at (10, 0, 0). The three calls that follow overwrite whatever the
    // move left behind.
    transform->SetParent(src->transform()->parent(), true);
    transform->SetLocalPosition(src->transform()->localPosition());
    transform->SetLocalRotation(src->transform()->localRotation());
    transform->SetLocalScale(src->transform()->localScale());
    return copy;
}

// Only makes the copy. Unlike the overload for game objects, it sets neither parent nor placement,
// so a caller who needs these has to set them afterwards.
Engine::Object* RenderAPI::Instantiate(const Engine::Object* src) {
    TM_HOTFIX_SLOT_OF(RenderAPI, Instantiate, Engine::Object * (*)(const Engine::Object*), nullptr, src);
    return Engine::Object::Instantiate(src);
}

// Finds the component by type name, either on com's own object when path is empty or on the
// transform that Find returns for path. An absent com is logged, but a path that leads nowhere
// gives null without a log entry, as does a type that the target does not have.
Engine::Component* RenderAPI::GetComponent(const Engine::Component* com, std::string_view _type,
                                           std::string_view path) {
    TM_HOTFIX_SLOT_OF(RenderAPI, GetComponent,
                      Engine::Component * (*)(const Engine::Component*, std::string_view, std::string_view),
                      nullptr, com, _type, path);
    Engine::Transform* transform = TransformOf(com);
    if (transform == nullptr) {
        Engine::Debug::LogError("GetComponent com is null");
        return nullptr;
    }
    Engine::Transform* target = path.empty() ? transform : transform->Find(path);
    return target != nullptr ? target->gameObject()->GetComponent(_type) : nullptr;
}

Engine::Component* RenderAPI::GetComponent(const Engine::GameObject* com, std::string_view _type,
                                           std::string_view path) {
    TM_HOTFIX_SLOT_OF(RenderAPI, GetComponent,
                      Engine::Component * (*)(const Engine::GameObject*, std::string_view, std::string_view),
                      nullptr, com, _type, path);
    if (IsNull(com))
        return nullptr;
    // Goes on through the component overload, using the object's transform as the component, so
    // path handling lives in one place and that overload's slot is passed too. The test above has
    // to come first, since it keeps transform() from being called on a null pointer. It also means
    // that an absent object is not logged here.
    return GetComponent(com->transform(), _type, path);
}

Engine::Transform* RenderAPI::GetTransform(const Engine::Component* com, std::string_view path) {
    TM_HOTFIX_SLOT_OF(RenderAPI, GetTransform,
                      Engine::Transform * (*)(const Engine::Component*, std::string_view), nullptr, com,
                      path);
    Engine::Transform* transform = TransformOf(com);
    if (transform == nullptr)
        return nullptr;
    // An empty path means the component's own transform, so Find is called only with a real path.
    // Absence and a failed search both give null, and neither is logged.
    return path.empty() ? transform : transform->Find(path);
}

Engine::Transform* RenderAPI::GetTransform(const Engine::GameObject* com, std::string_view path) {
    TM_HOTFIX_SLOT_OF(RenderAPI, GetTransform,
                      Engine::Transform * (*)(const Engine::GameObject*, std::string_view), nullptr, com,
                      path);
    return IsNull(com) ? nullptr : GetTransform(com->transform(), path);
}

namespace {

// Shared by the typed getters below, which differ only in T. It resolves the path through
// GetTransform and so inherits its rules: an empty path means com's own object, and an absent com
// or a failed search gives null without a log entry. The component must sit on the target itself,
// as its children are not searched here.
template <class T>
T* FindOn(const Engine::Component* com, std::string_view path) {
    Engine::Transform* target = RenderAPI::GetTransform(com, path);
    return target != nullptr ? target->gameObject()->GetComponent<T>() : nullptr;
}

}  // namespace

Engine::Image* RenderAPI::GetImage(const Engine::Component* com, std::string_view path) {
    TM_HOTFIX_SLOT(RenderAPI, GetImage, nullptr, com, path);
    return FindOn<Engine::Image>(com, path);
}

Engine::Text* RenderAPI::GetText(const Engine::Component* com, std::string_view path) {
    TM_HOTFIX_SLOT_OF(RenderAPI, GetText, Engine::Text * (*)(const Engine::Component*, std::string_view),
                      nullptr, com, path);
    return FindOn<Engine::Text>(com, path);
}

Engine::Button* RenderAPI::GetButton(const Engine::Component* com, std::string_view path) {
    TM_HOTFIX_SLOT(RenderAPI, GetButton, nullptr, com, path);
    return FindOn<Engine::Button>(com, path);
}

Engine::RecyclingListView* RenderAPI::GetList(const Engine::Component* com, std::string_view path) {
    TM_HOTFIX_SLOT(RenderAPI, GetList, nullptr, com, path);
    return FindOn<Engine::RecyclingListView>(com, path);
}

// Asks for a new component without looking for an existing one of that type; GetOrAddComponent is
// the call for when one is enough.
Engine::Component* RenderAPI::AddComponent(Engine::GameObject* addTo, const std::string& addType) {
    TM_HOTFIX_SLOT_OF(RenderAPI, AddComponent,
                      Engine::Component * (*)(Engine::GameObject*, const std::string&), nullptr, addTo,
                      addType);
    return IsNull(addTo) ? nullptr : addTo->AddComponent(addType);
}

Engine::Component* RenderAPI::AddComponent(Engine::Component* addTo, const std::string& addType) {
    TM_HOTFIX_SLOT_OF(RenderAPI, AddComponent,
                      Engine::Component * (*)(Engine::Component*, const std::string&), nullptr, addTo,
                      addType);
    // IsNull on a component also covers its game object, so gameObject() can be passed on here
    // without another test.
    return IsNull(addTo) ? nullptr : AddComponent(addTo->gameObject(), addType);
}

Engine::Component* RenderAPI::GetOrAddComponent(Engine::GameObject* addTo, const std::string& addType) {
    TM_HOTFIX_SLOT_OF(RenderAPI, GetOrAddComponent,
                      Engine::Component * (*)(Engine::GameObject*, const std::string&), nullptr, addTo,
                      addType);
    if (IsNull(addTo))
        return nullptr;
    // The search comes before the add, so a component found by that type name is reused with its
    // current state. Callers must therefore not expect a freshly created one.
    if (Engine::Component* existing = addTo->GetComponent(addType))
        return existing;
    return addTo->AddComponent(addType);
}

Engine::Component* RenderAPI::GetOrAddComponent(Engine::Component* addTo, const std::string& addType) {
    TM_HOTFIX_SLOT_OF(RenderAPI, GetOrAddComponent,
                      Engine::Component * (*)(Engine::Component*, const std::string&), nullptr, addTo,
                      addType);
    // The existing component is looked up on the whole game object, so the result may be addTo
    // itself when its type matches addType.
    return IsNull(addTo) ? nullptr : GetOrAddComponent(addTo->gameObject(), addType);
}
