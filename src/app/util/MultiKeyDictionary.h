#pragma once
/// A two-level map: K1 to an inner map from K2 to V. It is the outer map itself, with two additions.
#include <map>

template <typename K1, typename K2, typename V>
class MultiKeyDictionary : public std::map<K1, std::map<K2, V>> {
public:
    using Inner = std::map<K2, V>;

    /// The inner map of key; reading a missing key adds an empty inner map under it.
    Inner& operator[](const K1& key) { return std::map<K1, Inner>::operator[](key); }

    /// True when key1 has an inner map that holds key2; creates nothing.
    bool ContainsKey(const K1& key1, const K2& key2) const {
        const auto outer = this->find(key1);
        return outer != this->end() && outer->second.find(key2) != outer->second.end();
    }
};
