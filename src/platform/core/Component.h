#pragma once
/// Behaviour attached to a game object, with the per-frame callbacks the runtime calls and the
/// routines that run across frames while the object is active.
#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/core/FrameTimers.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace Engine {

class GameObject;
class Transform;

class Component : public Object {
public:
    Component() = default;
    /// Leaves the runtime's pass lists.
    ~Component() override;

    /// Called once, when the object is first active (also for a disabled component).
    virtual void Awake() {}
    /// Called whenever the component becomes active and enabled.
    virtual void OnEnable() {}
    /// Called once, before the first Update of an active and enabled component.
    virtual void Start() {}
    /// Called every frame while active and enabled. The base does nothing and, once called, tells the
    /// runtime that the type has no Update, so the pass stops visiting the component.
    virtual void Update();
    /// Called every frame after every Update and the routines; the base is like Update's.
    virtual void LateUpdate();
    /// Called whenever the component stops being active and enabled.
    virtual void OnDisable() {}
    /// Called when the component or its object is destroyed (only when Awake ran).
    virtual void OnDestroy() {}
    /// Called on active components when the application quits.
    virtual void OnApplicationQuit() {}
    /// Called on the components of an object whose rectangle changed size (noticed once per frame, after
    /// the updates).
    virtual void OnRectTransformDimensionsChange() {}
    /// Applies the values authored in a scene or template; called before Awake. Unknown fields are
    /// for the component to ignore.
    virtual void Deserialize(const nlohmann::json& fields);

    GameObject* gameObject() const { return m_GameObject; }
    Transform* transform() const { return m_Transform; }
    /// The component's own switch.
    bool enabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    /// Enabled and on an object active in the hierarchy.
    bool isActiveAndEnabled() const;
    /// The tag of the component's object.
    const std::string& tag() const;
    bool CompareTag(const std::string& tag) const;

    /// Starts a routine on this component: its first part runs now, the rest across frames. Fails with
    /// an error (and a finished handle) when the object is inactive.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    /// The field values the component was built with (null when it was added in code); copies of
    /// the object are built from them.
    const nlohmann::json* authoredFields() const { return m_AuthoredFields.get(); }

protected:
    void DestroyNow() override;
    /// A component whose Update has nothing to do for now leaves the Update pass, and asks to join it again
    /// when it has (the base Update leaves it for good).
    void SetUpdating(bool updating);
    /// The same for LateUpdate.
    void SetLateUpdating(bool updating);
    /// A component that only counts frame time asks for its timer (OwnTimer) to run while it is active,
    /// enabled and started, instead of updating; OnTimerEnd tells it the time reached the timer's end.
    void SetTiming(bool timing);

private:
    friend class GameObject;
    friend class RectTransform;
    friend class Runtime;
    friend class World;
    friend class ObjectBuilder;
    friend class ObjectDescriber;
    friend class PassList;
    friend class ComponentPasses;
    friend class FrameTimers;

    /// Told at once when the rectangle of the component's object may have changed (a value it is computed
    /// from changed, or the object's rectangle transform came or went).
    virtual void OnRectTransformMayHaveChanged() {}
    /// The timer of a component that counts frame time, kept by the type that has one so that other
    /// components stay as small as they were; asked for only when the timer joins or leaves the table.
    virtual FrameTimer* OwnTimer() { return nullptr; }
    /// Called from the frame step when the running timer's time is no longer below its end.
    virtual void OnTimerEnd() {}

    GameObject* m_GameObject = nullptr;
    /// The object's transform, kept here because nearly every component asks for it every frame and the
    /// object itself lies elsewhere on the heap. A transform lives exactly as long as its object, which
    /// outlives its components, so the link never dangles.
    Transform* m_Transform = nullptr;
    std::shared_ptr<const nlohmann::json> m_AuthoredFields;
    /// The objects the authored {"ref": id} values named when they were resolved, by id.
    std::map<std::string, WeakRef<GameObject>> m_ResolvedReferences;
    bool m_Enabled = true;
    bool m_Awoken = false;
    bool m_Started = false;
    bool m_EnableCalled = false;
    /// Cleared by the base Update and LateUpdate.
    bool m_HasUpdate = true;
    bool m_HasLateUpdate = true;
    /// Set by SetTiming.
    bool m_Timing = false;
    /// The runtime's pass lists the component is in (bits of ComponentPasses::Membership).
    uint8_t m_PassMembership = 0;
    /// Place in the runtime's walk order: the object's creation order, then this component's (0 until it
    /// is added to an object).
    uint64_t m_ObjectOrder = 0;
    uint64_t m_AttachOrder = 0;
};

}  // namespace Engine

// The member templates above are defined with GameObject, which needs this class complete.
#include "platform/core/GameObject.h"
