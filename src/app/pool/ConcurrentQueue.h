#pragma once
/// Unbounded multi-producer multi-consumer queue; the lock is held only for one push or pop.
#include <deque>
#include <mutex>
#include <utility>

template <class T>
class ConcurrentQueue {
public:
    /// Appends an item at the back.
    void Enqueue(T item) {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Items.push_back(std::move(item));
    }

    /// Takes the front item into `item`; false when the queue is empty.
    bool TryDequeue(T& item) {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (m_Items.empty()) {
            return false;
        }
        item = std::move(m_Items.front());
        m_Items.pop_front();
        return true;
    }

    /// Items queued at this moment.
    size_t Count() const {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Items.size();
    }

private:
    mutable std::mutex m_Mutex;
    std::deque<T> m_Items;
};
