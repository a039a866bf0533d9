#pragma once
/// The binary heap of open entries shared by both path searches: strict comparisons, the left child
/// preferred on ties, and every move written back into the node's heap position.
#include <cstdint>
#include <vector>

#include "space/path/PathNodes.h"

namespace BattleDll {

/// Min-heap on F of (id, F) entries. `SetPosition(id, index)` is called after every move of an entry.
template <typename SetPosition>
class OpenHeap {
public:
    explicit OpenHeap(SetPosition setPosition) : m_SetPosition(setPosition) {}

    /// Replaces the writer of heap positions (when the nodes it writes to move).
    void SetPositionWriter(SetPosition setPosition) { m_SetPosition = setPosition; }
    void Clear() { m_Entries.clear(); }
    void Reserve(std::size_t count) { m_Entries.reserve(count); }
    bool Empty() const { return m_Entries.empty(); }
    std::vector<NodeSearch>& Entries() { return m_Entries; }

    /// Appends and sifts up while strictly less than the parent.
    void Insert(NodeSearch entry) {
        m_Entries.push_back(entry);
        SiftUp(static_cast<std::int32_t>(m_Entries.size()) - 1);
    }

    /// Removes the top entry and returns its id; -1 for an empty heap.
    std::int32_t PopLowest() {
        if (m_Entries.empty())
            return -1;
        const std::int32_t top = m_Entries[0].id;
        if (m_Entries.size() == 1) {
            m_Entries.clear();
            return top;
        }
        // The last entry moves to the top and sinks: entries move up into the hole instead of swapping.
        const NodeSearch moving = m_Entries.back();
        m_Entries.pop_back();
        const std::int32_t size = static_cast<std::int32_t>(m_Entries.size());
        std::int32_t v = 0;
        while (true) {
            const std::int32_t left = 2 * v + 1;
            if (left >= size)
                break;
            const std::int32_t right = left + 1;
            std::int32_t child = left;
            if (right < size && m_Entries[right].F < m_Entries[left].F)
                child = right;
            if (moving.F <= m_Entries[child].F)
                break;
            m_Entries[v] = m_Entries[child];
            m_SetPosition(m_Entries[v].id, v);
            v = child;
        }
        m_Entries[v] = moving;
        m_SetPosition(moving.id, v);
        return top;
    }

    /// The entry at a position takes a new F and sifts up.
    void Resort(std::int32_t position, std::int32_t f) {
        if (position < 0 || position >= static_cast<std::int32_t>(m_Entries.size()))
            return;
        m_Entries[position].F = f;
        SiftUp(position);
    }

    /// Sets F of every entry with the id, without re-ordering.
    void ChangeFValue(std::int32_t id, std::int32_t f) {
        for (NodeSearch& entry : m_Entries)
            if (entry.id == id)
                entry.F = f;
    }

private:
    // Moves the entry at m up while it is strictly less than its parent; equal F never moves.
    void SiftUp(std::int32_t m) {
        const NodeSearch moving = m_Entries[m];
        while (m > 0) {
            const std::int32_t parent = (m - 1) / 2;
            if (!(moving.F < m_Entries[parent].F))
                break;
            m_Entries[m] = m_Entries[parent];
            m_SetPosition(m_Entries[m].id, m);
            m = parent;
        }
        m_Entries[m] = moving;
        m_SetPosition(moving.id, m);
    }

    std::vector<NodeSearch> m_Entries;
    SetPosition m_SetPosition;
};

}  // namespace BattleDll
