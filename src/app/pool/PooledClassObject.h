#pragma once
/// Base of every pooled record: the two flags its free list keeps, and the hooks run on hand-out and release.

template <class T>
class PooledClassManager;

class PooledClassObject {
public:
    virtual ~PooledClassObject() = default;

    /// Reset hook run on every hand-out, fresh or reused; the base marks the object as made by its pool.
    virtual void New(void* param);
    /// Release: a pooled type gives back what it owns, resets itself and ends in its manager's DeleteClass.
    virtual void DestroyClass();
    /// Hook run just before the object enters its free list.
    virtual void Delete();

    /// True while the object sits in its free list.
    bool IsDelete() const { return m_bDelete; }
    void SetDelete(bool deleted) { m_bDelete = deleted; }
    /// True when the pool made the object; only such objects are ever put back.
    bool IsPoolNew() const { return m_bPoolNew; }

private:
    template <class T>
    friend class PooledClassManager;

    bool m_bDelete = false;
    bool m_bPoolNew = false;
};
