#pragma once
/// The registry of every live game object in creation order, the end-of-frame destroy queue and the
/// deferred activation used while a scene or template is being built. Internal to the engine stand-in;
/// game code goes through GameObject, Object and SceneManager.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/ComponentPasses.h"
#include "platform/core/GameObject.h"

namespace Engine {

/// One entry of the object journal: a game object made, or the top object of a destroyed tree, with the
/// engine frame it happened in.
struct ObjectEvent {
    /// Running number of the entry, from 1; it keeps counting when the journal drops old entries.
    int64_t sequence = 0;
    int64_t frame = 0;
    bool created = false;
    int instanceId = 0;
};

class World {
public:
    /// Scene handle of the objects kept across scene loads.
    static constexpr int KeptAliveScene = -1;

    static World& Get();

    /// Takes ownership of a new object and places it in the active scene.
    GameObject* Add(std::unique_ptr<GameObject> object);
    /// Number of slots, destroyed objects not yet freed included (for index walks).
    size_t SlotCount() const { return m_Objects.size(); }
    /// Object in a slot; null when it has been destroyed.
    GameObject* At(size_t slot) const;
    /// Live objects in creation order.
    std::vector<GameObject*> LiveObjects() const;

    /// Scene that new objects join.
    int ActiveScene() const { return m_ActiveScene; }
    void SetActiveScene(int scene) { m_ActiveScene = scene; }

    /// Queues an end-of-frame destroy.
    void QueueDestroy(Object* object);
    /// Queues a destroy for the end of the first frame whose game time has reached `dueTime`.
    void QueueDelayedDestroy(Object* object, float dueTime);
    /// Records a game object made or destroyed (capped: the latest entries are kept).
    void JournalObject(bool created, int instanceId);
    /// The object journal, oldest first.
    const std::vector<ObjectEvent>& ObjectJournal() const { return m_ObjectJournal; }
    /// Runs the queued destroys, then frees everything destroyed.
    void EndOfFrame();
    /// Frees destroyed objects and components (their callbacks have run).
    void Collect();
    /// Records that an object or a component was destroyed, for the next Collect.
    void NoteDestroyed() { m_HasDestroyed = true; }

    /// The components the runtime's passes visit.
    ComponentPasses& Passes() { return m_Passes; }
    /// Destroys every object now (application end and tests), then frees them.
    void DestroyAll();

    /// While a batch is open, new and re-activated objects get no callbacks; closing the last batch
    /// runs Awake and OnEnable for everything built meanwhile, in creation order.
    void BeginActivationBatch() { ++m_BatchDepth; }
    void EndActivationBatch();
    bool ActivationDeferred() const { return m_BatchDepth > 0; }
    /// Records an object whose callbacks wait for the end of the batch.
    void DeferActivation(GameObject* object) { m_Deferred.emplace_back(object); }

private:
    World() = default;

    // Before the objects: freeing them takes their components out of the lists.
    ComponentPasses m_Passes;
    std::vector<std::unique_ptr<GameObject>> m_Objects;
    std::vector<WeakRef<Object>> m_DestroyQueue;
    struct DelayedDestroy {
        WeakRef<Object> object;
        float dueTime = 0.0f;
    };
    std::vector<DelayedDestroy> m_DelayedDestroys;
    std::vector<ObjectEvent> m_ObjectJournal;
    int64_t m_NextSequence = 1;
    std::vector<WeakRef<GameObject>> m_Deferred;
    int m_ActiveScene = 1;
    int m_BatchDepth = 0;
    bool m_HasDestroyed = false;
};

}  // namespace Engine
