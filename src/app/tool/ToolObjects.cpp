/*
 * Operations on scene objects: layers, visibility, alpha, searching and parenting. Tree walks
 * recurse through child transforms, while the renderer methods ask the object for a flat list of
 * its renderers. Both AddChild forms make an object and leave the attaching to AddChildImp, which
 * relies on ResetTransform. A null object is accepted throughout: setters do nothing, and queries
 * return null, zero or false, except that GetGameObject without a parent searches the scene.
 */
#include "app/hotfix/EngineTypes.h"
#include "app/hotfix/HotFixSlot.h"
#include "app/tool/Tool.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Transform.h"
#include "platform/render/Renderer.h"

namespace GameDll {

void Tool::SetLayerWithChild(Engine::GameObject* parent, int32_t layer) {
    TM_HOTFIX_SLOT_OF(GameDll::Tool, SetLayerWithChild, void (*)(Engine::GameObject*, int32_t), nullptr,
                      parent, layer);
    if (parent == nullptr)
        return;
    parent->SetLayer(layer);
    Engine::Transform* transform = parent->transform();
    for (int i = 0; i < transform->childCount(); ++i) {
        Engine::GameObject* child = transform->GetChild(i)->gameObject();
        child->SetLayer(layer);
        SetLayerWithChild(child, layer);
    }
}

void Tool::SetLayerWithChild(Engine::GameObject* parent, GameLayer layer) {
    TM_HOTFIX_SLOT_OF(GameDll::Tool, SetLayerWithChild, void (*)(Engine::GameObject*, GameLayer), nullptr,
                      parent, layer);
    // The cast selects the int32_t overload; without it this call would resolve to this same
    // function and never end.
    SetLayerWithChild(parent, static_cast<int32_t>(layer));
}

void Tool::ChangeLayersRecursively(Engine::Transform* transform, std::string_view name) {
    TM_HOTFIX_SLOT(GameDll::Tool, ChangeLayersRecursively, nullptr, transform, name);
    if (transform == nullptr)
        return;
    // The name is looked up again for each object, so on a large tree the look-up repeats once per
    // node.
    transform->gameObject()->SetLayer(Engine::LayerMask::NameToLayer(name));
    for (int i = 0; i < transform->childCount(); ++i) ChangeLayersRecursively(transform->GetChild(i), name);
}

void Tool::SetObjectVisible(Engine::GameObject* object, bool bVisible) {
    TM_HOTFIX_SLOT_OF(GameDll::Tool, SetObjectVisible, void (*)(Engine::GameObject*, bool), nullptr, object,
                      bVisible);
    if (object == nullptr)
        return;
    // The argument true brings in inactive objects too, so they already have the right state when
    // they are activated later.
    for (Engine::Renderer* renderer : object->GetComponentsInChildren<Engine::Renderer>(true)) {
        renderer->SetEnabled(bVisible);
    }
}

void Tool::SetObjectAlpha(Engine::GameObject* object, float fAlpha) {
    TM_HOTFIX_SLOT_OF(GameDll::Tool, SetObjectAlpha, void (*)(Engine::GameObject*, float), nullptr, object,
                      fAlpha);
    if (object == nullptr)
        return;
    // Only the lower end is limited: -0.5 becomes 0, but 1.5 stays 1.5. NaN also becomes 0,
    // because the comparison is false.
    const float alpha = fAlpha > 0.0f ? fAlpha : 0.0f;
    for (Engine::Renderer* renderer : object->GetComponentsInChildren<Engine::Renderer>(true)) {
        for (const auto& material : renderer->materials()) {
            // Empty material slots are skipped, and only the alpha is written, so red, green and
            // blue keep their values.
            if (material)
                material->color.a = alpha;
        }
    }
}

Engine::Transform* Tool::FindTransform(Engine::Transform* parent, std::string_view name) {
    TM_HOTFIX_SLOT(GameDll::Tool, FindTransform, nullptr, parent, name);
    if (parent == nullptr)
        return nullptr;
    // Testing the node before its children makes the search pre-order: a match deep under the
    // first child wins over a match that is the second child itself.
    if (parent->gameObject()->name() == name)
        return parent;
    for (int i = 0; i < parent->childCount(); ++i) {
        if (Engine::Transform* found = FindTransform(parent->GetChild(i), name))
            return found;
    }
    return nullptr;
}

float Tool::GetBoundHigh(const Engine::GameObject* object) {
    TM_HOTFIX_SLOT_OF(GameDll::Tool, GetBoundHigh, float (*)(const Engine::GameObject*), nullptr, object);
    if (object == nullptr)
        return 0.0f;
    const auto* capsule = object->GetComponent<Engine::CapsuleCollider>();
    // This is the collider's own height value; the object's scale is not multiplied in.
    return capsule != nullptr ? capsule->height : 0.0f;
}

void Tool::ResetTransform(Engine::Transform* transform) {
    TM_HOTFIX_SLOT_OF(GameDll::Tool, ResetTransform, void (*)(Engine::Transform*), nullptr, transform);
    if (transform == nullptr)
        return;
    transform->SetLocalPosition(Engine::Vector3::zero());
    transform->SetLocalRotation(Engine::Quaternion::identity());
    transform->SetLocalScale(Engine::Vector3::one());
}

Engine::GameObject* Tool::AddChild(Engine::GameObject* parent) {
    TM_HOTFIX_SLOT_OF(GameDll::Tool, AddChild, Engine::GameObject * (*)(Engine::GameObject*), nullptr,
                      parent);
    Engine::GameObject* child = Engine::GameObject::Create();
    // Without a parent AddChildImp returns at once, so the new object is still handed back, just
    // not attached, reset or given a layer.
    AddChildImp(parent, child);
    return child;
}

Engine::GameObject* Tool::AddChild(Engine::GameObject* parent, const Engine::GameObject* prefab) {
    TM_HOTFIX_SLOT_OF(GameDll::Tool, AddChild,
                      Engine::GameObject * (*)(Engine::GameObject*, const Engine::GameObject*), nullptr,
                      parent, prefab);
    Engine::GameObject* child = Engine::Object::Instantiate(prefab);
    // AddChildImp also accepts a null child, so a failed copy passes through and the caller
    // receives null.
    AddChildImp(parent, child);
    return child;
}

void Tool::AddChildImp(Engine::GameObject* parent, Engine::GameObject* go) {
    TM_HOTFIX_SLOT_OF(GameDll::Tool, AddChildImp, void (*)(Engine::GameObject*, Engine::GameObject*), nullptr,
                      parent, go);
    if (parent == nullptr || go == nullptr)
        return;
    // Parenting comes before the reset because local values are relative to the parent: zero
    // position, identity rotation and unit scale then place the object exactly on its new parent.
    go->transform()->SetParent(parent->transform(), true);
    ResetTransform(go->transform());
    // Only go itself takes the parent's layer; objects below it, such as the children of a copied
    // prefab, keep theirs. Use SetLayerWithChild when the whole tree must change.
    go->SetLayer(parent->layer());
}

Engine::GameObject* Tool::GetGameObject(Engine::GameObject* parent, std::string_view name) {
    TM_HOTFIX_SLOT(GameDll::Tool, GetGameObject, nullptr, parent, name);
    if (parent == nullptr)
        return Engine::GameObject::Find(name);
    // With a parent the search stays below it and does not fall back to the scene, so a miss gives
    // null.
    Engine::Transform* found = parent->transform()->Find(name);
    return found != nullptr ? found->gameObject() : nullptr;
}

bool Tool::IsParent(const Engine::GameObject* _parent, const Engine::GameObject* _child) {
    TM_HOTFIX_SLOT_OF(GameDll::Tool, IsParent, bool (*)(const Engine::GameObject*, const Engine::GameObject*),
                      nullptr, _parent, _child);
    if (_parent == nullptr || _child == nullptr)
        return false;
    const Engine::Transform* target = _parent->transform();
    // The walk starts at the child's parent, so an object does not count as its own parent.
    const Engine::Transform* at = _child->transform()->parent();
    // The counter bounds the walk: the 50th ancestor is still compared, but a match at the 51st
    // gives false. Reaching a root ends it earlier.
    for (int walked = 0; at != nullptr && walked < 50; ++walked, at = at->parent()) {
        if (at == target)
            return true;
    }
    return false;
}

}  // namespace GameDll
