/*
 * Stores pairs in a vector and finds them by linear search, which keeps insertion order but makes
 * each lookup cost grow with the entry count. Add, Remove and Find all go through IndexOf, which
 * normalises the key, so stored and searched keys compare in the same form.
 */
#include "app/facade/VariantDictionary.h"

#include <cmath>
#include <stdexcept>

namespace {

/// Integral numbers become integers, so 1 and 1.0 name one key as they do in the module's tables.
Variant Normalized(const Variant& key) {
    if (key.IsDouble()) {
        const double value = key.AsDouble();
        // The bound stays below 2^63, about 9.223e18, so the cast cannot overflow. 2.0 becomes 2,
        // while 2.5, NaN and infinities stay doubles.
        if (std::trunc(value) == value && std::fabs(value) < 9.2e18) {
            return Variant(static_cast<int64_t>(value));
        }
    }
    return key;
}

bool IsScalar(const Variant& key) {
    return key.IsBool() || key.IsInt() || key.IsDouble() || key.IsString();
}

}  // namespace

int VariantDictionary::IndexOf(const Variant& key) const {
    const Variant wanted = Normalized(key);
    for (size_t i = 0; i < m_Entries.size(); ++i) {
        if (m_Entries[i].first == wanted) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void VariantDictionary::Add(const Variant& key, Variant value) {
    if (!IsScalar(key)) {
        throw std::invalid_argument("dictionary keys must be a bool, a number or a text");
    }
    // Normalising makes 1.0 a duplicate of 1, so adding both throws.
    if (IndexOf(key) >= 0) {
        throw std::invalid_argument("an entry with the same key already exists in the dictionary");
    }
    m_Entries.emplace_back(Normalized(key), std::move(value));
}

bool VariantDictionary::Remove(const Variant& key) {
    const int index = IndexOf(key);
    if (index < 0) {
        return false;
    }
    // Erasing shifts later entries down, so their order survives but earlier indexes and iterators
    // do not.
    m_Entries.erase(m_Entries.begin() + index);
    return true;
}

std::optional<Variant> VariantDictionary::Find(const Variant& key) const {
    const int index = IndexOf(key);
    if (index < 0) {
        return std::nullopt;
    }
    return m_Entries[static_cast<size_t>(index)].second;
}

VariantDictionary* VariantDictionary::FromHandle(const Variant& handle) {
    const ObjectHandle& object = handle.AsObject();
    if (!handle.IsObject() || object.type != HandleType || !object.ptr) {
        return nullptr;
    }
    return static_cast<VariantDictionary*>(object.ptr.get());
}

Variant VariantDictionary::NewHandle() {
    return Variant(ObjectHandle{std::make_shared<VariantDictionary>(), std::string(HandleType)});
}
