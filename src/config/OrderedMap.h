#pragma once
/// A dictionary that keeps its keys in the order of first insertion: the design tables hand their key lists
/// to the simulation, which draws from them by index, so every client must see the same order.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace GameDll {

namespace detail {
/// Hash that lets a string-keyed index be searched with a string_view without building a string.
struct TransparentStringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept {
        return std::hash<std::string_view>{}(text);
    }
};

template <class Key>
struct IndexOf {
    using Type = std::unordered_map<Key, std::size_t>;
    using LookupKey = Key;
};
template <>
struct IndexOf<std::string> {
    using Type = std::unordered_map<std::string, std::size_t, TransparentStringHash, std::equal_to<>>;
    using LookupKey = std::string_view;
};
}  // namespace detail

/// Insertion-ordered map: iteration walks the entries in first-appearance order; the hash index is only
/// ever searched, never iterated.
template <class Key, class Value>
class OrderedMap {
public:
    using Entry = std::pair<Key, Value>;
    using LookupKey = typename detail::IndexOf<Key>::LookupKey;

    /// The value under the key, or nullptr.
    const Value* Find(LookupKey key) const {
        const auto found = m_Index.find(key);
        return found == m_Index.end() ? nullptr : &m_Entries[found->second].second;
    }
    Value* Find(LookupKey key) {
        const auto found = m_Index.find(key);
        return found == m_Index.end() ? nullptr : &m_Entries[found->second].second;
    }
    bool Contains(LookupKey key) const { return m_Index.find(key) != m_Index.end(); }

    /// Adds the key at the end, or replaces the value of a present key in its first position.
    /// Returns true when the key was new.
    bool InsertOrReplace(Key key, Value value) {
        const auto [slot, added] = m_Index.try_emplace(key, m_Entries.size());
        if (added) {
            m_Entries.emplace_back(std::move(key), std::move(value));
        } else {
            m_Entries[slot->second].second = std::move(value);
        }
        return added;
    }

    void Reserve(std::size_t count) {
        m_Entries.reserve(count);
        m_Index.reserve(count);
    }
    void Clear() {
        m_Entries.clear();
        m_Index.clear();
    }

    std::size_t Size() const { return m_Entries.size(); }
    bool Empty() const { return m_Entries.empty(); }
    /// Entries in key order.
    const std::vector<Entry>& Entries() const { return m_Entries; }
    auto begin() const { return m_Entries.begin(); }
    auto end() const { return m_Entries.end(); }

private:
    std::vector<Entry> m_Entries;
    typename detail::IndexOf<Key>::Type m_Index;
};

}  // namespace GameDll
