#pragma once
/// The open triangles of the path search, cheapest first: a binary min-heap of (cost, triangle) entries that
/// keeps every triangle's heap position, so a queued triangle's cost changes in place. Equal costs come out
/// in triangle order, whatever order they were queued in.
#include <cstdint>
#include <vector>

class TriangleHeap {
public:
    /// Empties the heap for a mesh of `triangleCount` triangles, none queued or taken. Keeps the buffers.
    void Reset(std::size_t triangleCount) {
        m_Entries.clear();
        m_Position.assign(triangleCount, kUnqueued);
    }
    bool Empty() const { return m_Entries.empty(); }
    /// True once the triangle was taken from the heap.
    bool IsTaken(int32_t triangle) const { return m_Position[static_cast<std::size_t>(triangle)] == kTaken; }

    /// Queues the triangle at the cost, or moves it to the cost when it is queued already.
    void Push(int32_t triangle, float cost) {
        const int32_t at = m_Position[static_cast<std::size_t>(triangle)];
        if (at >= 0) {
            const std::size_t position = static_cast<std::size_t>(at);
            const bool cheaper = cost < m_Entries[position].cost;
            m_Entries[position].cost = cost;
            cheaper ? SiftUp(position) : SiftDown(position);
            return;
        }
        m_Entries.push_back({cost, triangle});
        SiftUp(m_Entries.size() - 1);
    }

    /// Removes the cheapest triangle, marks it taken and returns it. The heap must not be empty.
    int32_t PopCheapest() {
        const int32_t top = m_Entries.front().triangle;
        m_Position[static_cast<std::size_t>(top)] = kTaken;
        const Entry last = m_Entries.back();
        m_Entries.pop_back();
        if (!m_Entries.empty()) {
            m_Entries.front() = last;
            SiftDown(0);
        }
        return top;
    }

private:
    static constexpr int32_t kUnqueued = -1;
    static constexpr int32_t kTaken = -2;
    struct Entry {
        float cost;
        int32_t triangle;
    };
    static bool Before(const Entry& a, const Entry& b) {
        return a.cost < b.cost || (a.cost == b.cost && a.triangle < b.triangle);
    }
    void Place(std::size_t position, const Entry& entry) {
        m_Entries[position] = entry;
        m_Position[static_cast<std::size_t>(entry.triangle)] = static_cast<int32_t>(position);
    }
    // Both sifts move entries into the hole instead of swapping.
    void SiftUp(std::size_t position) {
        const Entry moving = m_Entries[position];
        while (position > 0) {
            const std::size_t parent = (position - 1) / 2;
            if (!Before(moving, m_Entries[parent])) {
                break;
            }
            Place(position, m_Entries[parent]);
            position = parent;
        }
        Place(position, moving);
    }
    void SiftDown(std::size_t position) {
        const Entry moving = m_Entries[position];
        const std::size_t size = m_Entries.size();
        while (true) {
            std::size_t child = 2 * position + 1;
            if (child >= size) {
                break;
            }
            if (child + 1 < size && Before(m_Entries[child + 1], m_Entries[child])) {
                ++child;
            }
            if (!Before(m_Entries[child], moving)) {
                break;
            }
            Place(position, m_Entries[child]);
            position = child;
        }
        Place(position, moving);
    }

    std::vector<Entry> m_Entries;
    /// Per triangle: its heap position, kUnqueued or kTaken.
    std::vector<int32_t> m_Position;
};
