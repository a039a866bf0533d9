#pragma once
/// The registry of every live game object in creation order, the end-of-frame destroy queue and the
/// deferred activation used while a scene or template is being built. Internal to the engine stand-in;
/// game code goes through GameObject, Object and SceneManager.
#include <memory>
#include <vector>

#include "platform/core/GameObject.h"

namespace Engine {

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
    /// Runs the queued destroys, then frees everything destroyed.
    void EndOfFrame();
    /// Frees destroyed objects and components (their callbacks have run).
    void Collect();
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

    std::vector<std::unique_ptr<GameObject>> m_Objects;
    std::vector<WeakRef<Object>> m_DestroyQueue;
    std::vector<WeakRef<GameObject>> m_Deferred;
    int m_ActiveScene = 1;
    int m_BatchDepth = 0;
};

}  // namespace Engine
