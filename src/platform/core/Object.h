#pragma once
/// Base of every engine object (game objects and components): a name, an instance id, and the
/// destroy operations. Destroyed objects are freed at the end of the frame, so pointers stay safe to
/// test through `WeakRef` until then.
#include <memory>
#include <string>

namespace Engine {

class GameObject;
class Transform;

class Object {
public:
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }
    /// Unique for the process, counted from 1 in creation order.
    int GetInstanceID() const { return m_InstanceId; }
    /// True once the object has been destroyed (its callbacks have run).
    bool IsDestroyed() const { return !m_Life; }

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
    void MarkDestroyed() { m_Life.reset(); }

private:
    template <class T>
    friend class WeakRef;

    std::string m_Name;
    int m_InstanceId;
    std::shared_ptr<int> m_Life;
};

/// A reference that reads as null once its object has been destroyed.
template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(T* object) : m_Object(object) {
        if (object != nullptr) {
            m_Life = object->m_Life;
        }
    }
    /// The object, or null when there is none or it has been destroyed.
    T* Get() const { return m_Life.expired() ? nullptr : m_Object; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    T* m_Object = nullptr;
    std::weak_ptr<int> m_Life;
};

}  // namespace Engine
