#pragma once
/// Base of every engine object (game objects and components): a name, an instance id, and the
/// destroy operations. Destroyed objects are freed at the end of the frame, so pointers stay safe to
/// test through `WeakRef` until then.
#include <cstdint>
#include <string>

namespace Engine {

class GameObject;
class Transform;

/// Which objects are alive, by slot: each live object holds a slot with a generation no other object
/// ever gets, and the slot reads 0 once the object is destroyed. A weak reference tests its object with
/// one load from this dense table instead of a shared count kept apart from the object. Objects live on
/// the main thread only, as the world does.
class ObjectLives {
public:
    static bool Alive(uint32_t slot, uint64_t generation) { return s_Generations[slot] == generation; }

private:
    friend class Object;
    /// A slot for a new object, and its generation (never 0).
    static uint32_t Take(uint64_t& generation);
    /// The slot's object is destroyed; the slot goes to a later object.
    static void End(uint32_t slot);

    /// Slot 0 never holds an object and reads 0, the generation of a reference to nothing.
    static inline uint64_t s_NoObject = 0;
    static inline const uint64_t* s_Generations = &s_NoObject;
};

class Object {
public:
    /// Ends the object's life for its weak references when that has not happened yet.
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }
    /// Unique for the process, counted from 1 in creation order.
    int GetInstanceID() const { return m_InstanceId; }
    /// True once the object has been destroyed (its callbacks have run).
    bool IsDestroyed() const { return m_Generation == 0; }

    /// Destroys the object at the end of the current frame; null or already destroyed objects are ignored.
    static void Destroy(Object* object);
    /// Destroys the object at the end of the first frame whose game time is `delaySeconds` later (0 or less:
    /// this frame).
    static void Destroy(Object* object, float delaySeconds);
    /// Destroys the object now, running its callbacks; the memory is released at the end of the frame.
    static void DestroyImmediate(Object* object);
    /// A copy of a game object with its children and components (see ObjectCloner.h) under `parent`, or
    /// a root at the original's world placement; null (and an error) for a null or destroyed original or
    /// a destroyed parent.
    static GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
    /// A copy of a component's whole game object; returns the copy's matching component. Other kinds
    /// of object cannot be copied (null and an error).
    static Object* Instantiate(const Object* original, Transform* parent = nullptr);
    /// Keeps the object's root game object alive when a scene replaces the loaded ones.
    static void DontDestroyOnLoad(Object* object);

protected:
    Object();
    /// Runs the destroy callbacks and marks the object destroyed; called once.
    virtual void DestroyNow() = 0;
    /// Marks the object destroyed: weak references see nothing from here on.
    void MarkDestroyed();

private:
    template <class T>
    friend class WeakRef;

    std::string m_Name;
    int m_InstanceId;
    uint32_t m_LifeSlot;
    /// 0 once destroyed.
    uint64_t m_Generation;
};

/// A reference that reads as null once its object has been destroyed.
template <class T>
class WeakRef {
public:
    WeakRef() = default;
    /// A destroyed object makes a reference to nothing.
    WeakRef(T* object) {
        if (object != nullptr && !object->IsDestroyed()) {
            m_Object = object;
            m_Slot = object->m_LifeSlot;
            m_Generation = object->m_Generation;
        }
    }
    /// The object, or null when there is none or it has been destroyed.
    T* Get() const { return ObjectLives::Alive(m_Slot, m_Generation) ? m_Object : nullptr; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    T* m_Object = nullptr;
    uint32_t m_Slot = 0;
    uint64_t m_Generation = 0;
};

}  // namespace Engine
