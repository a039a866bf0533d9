/*
 * Owns the game objects and decides when they are freed. Destroy requests wait in queues until
 * `EndOfFrame` runs them, and `Collect` then erases what is marked destroyed, so a raw pointer to
 * a destroyed object holds until that point. Objects added while an activation batch is open are
 * listed and get their callbacks when the outermost batch closes. The queues hold weak references,
 * so an entry does not keep its object alive.
 */
#include "platform/core/World.h"

#include "platform/core/BoundedJournal.h"
#include "platform/core/Transform.h"
#include "platform/time/Time.h"

namespace Engine {

World& World::Get() {
    static World world;
    return world;
}

GameObject* World::Add(std::unique_ptr<GameObject> object) {
    // Taken before the move below empties `object`.
    GameObject* added = object.get();
    added->m_Scene = m_ActiveScene;
    m_Objects.push_back(std::move(object));
    JournalObject(true, added->GetInstanceID());
    if (ActivationDeferred()) {
        DeferActivation(added);
    }
    return added;
}

// The slot must be below `SlotCount()`. `Collect` closes gaps, so a slot number may mean another
// object afterwards.
GameObject* World::At(size_t slot) const {
    GameObject* object = m_Objects[slot].get();
    return object != nullptr && !object->IsDestroyed() ? object : nullptr;
}

// Returns a separate list, so a caller can add objects while walking it without upsetting the
// loop.
std::vector<GameObject*> World::LiveObjects() const {
    std::vector<GameObject*> live;
    live.reserve(m_Objects.size());
    for (const auto& object : m_Objects) {
        if (!object->IsDestroyed()) {
            live.push_back(object.get());
        }
    }
    return live;
}

void World::QueueDestroy(Object* object) {
    m_DestroyQueue.emplace_back(object);
}

void World::QueueDelayedDestroy(Object* object, float dueTime) {
    m_DelayedDestroys.push_back({WeakRef<Object>(object), dueTime});
}

void World::JournalObject(bool created, int instanceId) {
    AppendToJournal(m_ObjectJournal, ObjectEvent{m_NextSequence++, Time::frameCount(), created, instanceId});
}

void World::EndOfFrame() {
    const float now = Time::time();
    // Runs before the queue is worked off, so a destroy that falls due now happens in this frame.
    // One due at 2.0 stays at time 1.98 and is queued at 2.01.
    std::erase_if(m_DelayedDestroys, [this, now](const DelayedDestroy& delayed) {
        if (delayed.object.Get() == nullptr)
            return true;
        if (delayed.dueTime > now)
            return false;
        QueueDestroy(delayed.object.Get());
        return true;
    });
    // Destroy callbacks may queue more destroys; those run in this same pass.
    for (size_t i = 0; i < m_DestroyQueue.size(); ++i) {
        if (Object* object = m_DestroyQueue[i].Get()) {
            Object::DestroyImmediate(object);
        }
    }
    m_DestroyQueue.clear();
    Collect();
}

void World::Collect() {
    if (!m_HasDestroyed) {
        return;
    }
    // Cleared before the work, so a destroy noted while freeing is left for the next call instead
    // of being lost.
    m_HasDestroyed = false;
    for (const auto& object : m_Objects) {
        if (!object->IsDestroyed() && object->HasDeadComponents()) {
            object->DropDeadComponents();
        }
    }
    // Keeps the order of the remaining objects, which the creation order of `LiveObjects` and of
    // root siblings rests on.
    std::erase_if(m_Objects, [](const std::unique_ptr<GameObject>& object) { return object->IsDestroyed(); });
}

void World::DestroyAll() {
    // Starts with the roots, so parents go before their children; `At` passes over whatever is
    // already destroyed.
    for (size_t slot = 0; slot < m_Objects.size(); ++slot) {
        GameObject* object = At(slot);
        if (object != nullptr && object->transform()->parent() == nullptr) {
            Object::DestroyImmediate(object);
        }
    }
    // Objects created by destroy callbacks are destroyed too.
    for (size_t slot = 0; slot < m_Objects.size(); ++slot) {
        if (GameObject* object = At(slot)) {
            Object::DestroyImmediate(object);
        }
    }
    // Drops pending work and any open batch and returns to scene 1. The journal and its numbering
    // carry on.
    m_DestroyQueue.clear();
    m_DelayedDestroys.clear();
    m_Deferred.clear();
    m_BatchDepth = 0;
    m_ActiveScene = 1;
    Collect();
}

void World::EndActivationBatch() {
    // Only the outermost end goes on: at depth 2 the first call just lowers it to 1. An end
    // without a begin is ignored.
    if (m_BatchDepth == 0 || --m_BatchDepth > 0) {
        return;
    }
    // Callbacks may create objects; those activate at once since the batch is closed.
    std::vector<WeakRef<GameObject>> deferred;
    // Moving the list out first means a callback that opens a new batch adds to an empty
    // `m_Deferred`, not to the list being walked.
    deferred.swap(m_Deferred);
    for (const auto& ref : deferred) {
        if (GameObject* object = ref.Get()) {
            object->RunDeferredActivation();
        }
    }
}

}  // namespace Engine
