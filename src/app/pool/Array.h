#pragma once
/// Fixed-length array held by reference, like a managed array: copies share the elements, a default one is
/// null, and an empty one is still an array. The pools hand these out and take them back.
#include <cstdint>
#include <memory>

template <class T>
class Array {
public:
    /// The null array.
    Array() = default;

    /// A new array of `length` value-initialised elements (length >= 0).
    static Array New(int32_t length) {
        return Array(std::make_shared<T[]>(static_cast<size_t>(length)), length);
    }

    bool IsNull() const { return m_Elements == nullptr; }
    explicit operator bool() const { return !IsNull(); }
    /// Element count; 0 for the null array.
    int32_t Length() const { return m_Length; }
    T* Data() const { return m_Elements.get(); }
    T& operator[](int32_t index) const { return m_Elements[static_cast<size_t>(index)]; }
    T* begin() const { return Data(); }
    T* end() const { return Data() + m_Length; }

    /// Same array (not same contents).
    friend bool operator==(const Array& a, const Array& b) { return a.m_Elements == b.m_Elements; }

private:
    Array(std::shared_ptr<T[]> elements, int32_t length)
        : m_Elements(std::move(elements)), m_Length(length) {}

    std::shared_ptr<T[]> m_Elements;
    int32_t m_Length = 0;
};
