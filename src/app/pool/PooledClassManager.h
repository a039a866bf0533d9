#pragma once
/// Per-type free list of pooled records, shared by every thread of the process.
#include <concepts>

#include "app/pool/ConcurrentQueue.h"
#include "app/pool/PooledClassObject.h"

template <class T>
class PooledClassManager {
    static_assert(std::derived_from<T, PooledClassObject>, "pooled types derive from PooledClassObject");

public:
    /// Takes a free object (or makes one), runs its New hook and marks it handed out.
    static T* CreateClass(void* param) {
        T* object = nullptr;
        if (!ClassObjectPooledList().TryDequeue(object)) {
            object = new T();
            object->m_bPoolNew = true;
        }
        object->New(param);
        object->m_bDelete = false;
        return object;
    }

    /// Puts an object back into the free list; null, foreign and already released objects are ignored.
    static void DeleteClass(T* classObject) {
        if (classObject == nullptr || !classObject->m_bPoolNew || classObject->m_bDelete) {
            return;
        }
        classObject->Delete();
        classObject->m_bDelete = true;
        ClassObjectPooledList().Enqueue(classObject);
    }

    /// Objects waiting in the free list at this moment.
    static size_t FreeCount() { return ClassObjectPooledList().Count(); }

private:
    // Made once and never destroyed: objects may still be released while static objects are torn down.
    static ConcurrentQueue<T*>& ClassObjectPooledList() {
        static auto* list = new ConcurrentQueue<T*>();
        return *list;
    }
};
