/*
 * Gives each object an identity and a tracked life, and holds the shared entry points for
 * destroying, copying and keeping objects. Construction takes a slot and a generation from a
 * process-wide table, and MarkDestroyed gives the slot back. Destroy requests are checked first,
 * then queued in the world or carried out at once. Copying goes through ObjectCloner, after which
 * the component form finds its counterpart in the new object.
 */
#include "platform/core/Object.h"

#include <typeinfo>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectCloner.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/time/Time.h"

namespace Engine {

namespace {
int g_NextInstanceId = 1;

/// A live object that may be destroyed: a Transform goes only with its game object.
bool MayDestroy(const Object* object) {
    if (object == nullptr || object->IsDestroyed()) {
        return false;
    }
    if (dynamic_cast<const Transform*>(object) != nullptr) {
        Debug::LogError("Destroying a Transform is not allowed; destroy its game object instead");
        return false;
    }
    return true;
}

// Each slot holds the generation of its present object, or 0 when free. Generations are not handed
// out twice, so a slot and generation pair kept from a dead object does not match the slot's next
// user.
struct LifeTable {
    std::vector<uint64_t> generations{0};  // slot 0: no object
    std::vector<uint32_t> freeSlots;
    uint64_t nextGeneration = 1;
};
/// Never freed: objects still alive when the process exits end their lives after every static is gone.
LifeTable& Lives() {
    static LifeTable* table = new LifeTable();
    return *table;
}
}  // namespace

uint32_t ObjectLives::Take(uint64_t& generation) {
    LifeTable& table = Lives();
    generation = table.nextGeneration++;
    uint32_t slot = 0;
    if (table.freeSlots.empty()) {
        slot = static_cast<uint32_t>(table.generations.size());
        table.generations.push_back(generation);
        // Growing the vector may move its storage, so the shared pointer must be renewed after
        // each push.
        s_Generations = table.generations.data();
    } else {
        // Reuses the slot freed last. If the object in slot 1 with generation 1 ends, the next one
        // may get slot 1 with generation 2.
        slot = table.freeSlots.back();
        table.freeSlots.pop_back();
        table.generations[slot] = generation;
    }
    return slot;
}

void ObjectLives::End(uint32_t slot) {
    LifeTable& table = Lives();
    table.generations[slot] = 0;
    table.freeSlots.push_back(slot);
}

Object::Object() : m_InstanceId(g_NextInstanceId++) {
    m_LifeSlot = ObjectLives::Take(m_Generation);
}

Object::~Object() {
    MarkDestroyed();
}

void Object::MarkDestroyed() {
    // Runs once per life, although both destruction and the destructor come here. A second End
    // would list the slot as free twice and give it to two objects.
    if (m_Generation != 0) {
        ObjectLives::End(m_LifeSlot);
        m_Generation = 0;
    }
}

void Object::Destroy(Object* object) {
    if (MayDestroy(object)) {
        World::Get().QueueDestroy(object);
    }
}

void Object::Destroy(Object* object, float delaySeconds) {
    if (delaySeconds <= 0.0f) {
        Destroy(object);
    } else if (MayDestroy(object)) {
        // The object is checked now, while the due time is kept as an absolute point on the
        // Time::time() clock.
        World::Get().QueueDelayedDestroy(object, Time::time() + delaySeconds);
    }
}

void Object::DestroyImmediate(Object* object) {
    if (MayDestroy(object)) {
        // Runs the destruction before returning, callbacks included, where Destroy only queues it.
        object->DestroyNow();
    }
}

GameObject* Object::Instantiate(const GameObject* original, Transform* parent) {
    if (original == nullptr || original->IsDestroyed()) {
        Debug::LogError("Instantiate: the object to copy is null or destroyed");
        return nullptr;
    }
    if (parent != nullptr && (parent->IsDestroyed() || parent->gameObject()->IsDestroyed())) {
        Debug::LogError("Instantiate: the parent of \"" + original->name() + "\" is destroyed");
        return nullptr;
    }
    return ObjectCloner::Clone(*original, parent);
}

Object* Object::Instantiate(const Object* original, Transform* parent) {
    if (const auto* gameObject = dynamic_cast<const GameObject*>(original)) {
        return Instantiate(gameObject, parent);
    }
    const auto* component = dynamic_cast<const Component*>(original);
    if (component == nullptr || component->IsDestroyed()) {
        Debug::LogError("Instantiate: only live game objects and components can be copied");
        return nullptr;
    }
    // Listed before copying, so the rank rests on the components the original had at that point.
    const std::vector<Component*> originals = component->gameObject()->GetAllComponents();
    GameObject* copy = Instantiate(component->gameObject(), parent);
    if (copy == nullptr) {
        return nullptr;
    }
    // Components are copied in order, so the match is the one of the same type at the same rank.
    const std::type_info& type = typeid(*component);
    int rank = 0;
    for (const Component* sibling : originals) {
        if (sibling == component) {
            break;
        }
        const Component& other = *sibling;
        rank += typeid(other) == type ? 1 : 0;
    }
    for (Component* candidate : copy->GetAllComponents()) {
        const Component& other = *candidate;
        // The rank drops only on a type match. With components Transform, A, B, A and the second A
        // as original, rank is 1: the first A lowers it to 0 and the second is returned.
        if (typeid(other) == type && rank-- == 0) {
            return candidate;
        }
    }
    Debug::LogError("Instantiate: the copy of \"" + component->gameObject()->name() +
                    "\" lacks the copied component's type");
    return nullptr;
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
        // Starts from the root, so passing a child or a component moves its entire tree into the
        // kept-alive scene.
        gameObject->transform()->root()->gameObject()->SetSceneRecursive(World::KeptAliveScene);
    }
}

}  // namespace Engine
