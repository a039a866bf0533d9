#include "platform/core/Object.h"

#include "platform/core/Debug.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace Engine {

namespace {
int g_NextInstanceId = 1;
}  // namespace

Object::Object() : m_InstanceId(g_NextInstanceId++), m_Life(std::make_shared<int>(0)) {}

void Object::Destroy(Object* object) {
    if (object == nullptr || object->IsDestroyed()) {
        return;
    }
    if (dynamic_cast<Transform*>(object) != nullptr) {
        Debug::LogError("Destroying a Transform is not allowed; destroy its game object instead");
        return;
    }
    World::Get().QueueDestroy(object);
}

void Object::DestroyImmediate(Object* object) {
    if (object == nullptr || object->IsDestroyed()) {
        return;
    }
    if (dynamic_cast<Transform*>(object) != nullptr) {
        Debug::LogError("Destroying a Transform is not allowed; destroy its game object instead");
        return;
    }
    object->DestroyNow();
}

void Object::DontDestroyOnLoad(Object* object) {
    if (object == nullptr || object->IsDestroyed()) {
        return;
    }
    GameObject* gameObject = dynamic_cast<GameObject*>(object);
    if (gameObject == nullptr) {
        if (auto* component = dynamic_cast<Component*>(object)) {
            gameObject = component->gameObject();
        }
    }
    if (gameObject != nullptr) {
        gameObject->transform()->root()->gameObject()->SetSceneRecursive(World::KeptAliveScene);
    }
}

}  // namespace Engine
