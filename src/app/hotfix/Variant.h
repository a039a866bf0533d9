#pragma once
/// The one dynamic value that crosses between compiled code and the hot-update module: null, bool, int64,
/// double, string, object handle or array. Header-only, so a natively loaded module can use it too.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

class Variant;

/// An ordered list of values (the module's `object[]`).
using VariantArray = std::vector<Variant>;

/// A reference to an object of either side. `type` names the object's class ("GameDll.CounterManager", or
/// "Lua" for a value owned by the interpreter); `ptr` may own the object or merely point at it.
struct ObjectHandle {
    std::shared_ptr<void> ptr;
    std::string type;

    /// A handle that does not own the object it points at.
    static ObjectHandle Borrow(void* object, std::string type) {
        return ObjectHandle{std::shared_ptr<void>(std::shared_ptr<void>{}, object), std::move(type)};
    }
    bool operator==(const ObjectHandle& other) const { return ptr == other.ptr && type == other.type; }
};

class Variant {
public:
    enum class Kind { Null, Bool, Int, Double, String, Object, Array };

    Variant() = default;
    Variant(std::nullptr_t) {}
    Variant(bool value) : m_Value(value) {}
    Variant(int32_t value) : m_Value(static_cast<int64_t>(value)) {}
    Variant(uint32_t value) : m_Value(static_cast<int64_t>(value)) {}
    Variant(int64_t value) : m_Value(value) {}
    Variant(double value) : m_Value(value) {}
    Variant(float value) : m_Value(static_cast<double>(value)) {}
    Variant(const char* value) : m_Value(std::string(value)) {}
    Variant(std::string_view value) : m_Value(std::string(value)) {}
    Variant(std::string value) : m_Value(std::move(value)) {}
    Variant(ObjectHandle value) : m_Value(std::move(value)) {}
    Variant(VariantArray value) : m_Value(std::move(value)) {}

    Kind GetKind() const { return static_cast<Kind>(m_Value.index()); }
    bool IsNull() const { return GetKind() == Kind::Null; }
    bool IsBool() const { return GetKind() == Kind::Bool; }
    bool IsInt() const { return GetKind() == Kind::Int; }
    bool IsDouble() const { return GetKind() == Kind::Double; }
    bool IsNumber() const { return IsInt() || IsDouble(); }
    bool IsString() const { return GetKind() == Kind::String; }
    bool IsObject() const { return GetKind() == Kind::Object; }
    bool IsArray() const { return GetKind() == Kind::Array; }

    /// The value as a bool: false unless it holds true.
    bool AsBool() const { return IsBool() && std::get<bool>(m_Value); }
    /// The value as an integer: doubles truncate toward zero and saturate at the int64 range, NaN and any
    /// other kind give 0.
    int64_t AsInt() const {
        if (IsInt()) {
            return std::get<int64_t>(m_Value);
        }
        if (!IsDouble()) {
            return 0;
        }
        const double number = std::get<double>(m_Value);
        // 2^63 itself is out of range; every double below it converts exactly.
        constexpr double kLimit = 9223372036854775808.0;
        if (number != number) {
            return 0;
        }
        if (number >= kLimit) {
            return INT64_MAX;
        }
        return number < -kLimit ? INT64_MIN : static_cast<int64_t>(number);
    }
    /// The value as a double: integers widen, anything else gives 0.
    double AsDouble() const {
        if (IsDouble()) {
            return std::get<double>(m_Value);
        }
        return IsInt() ? static_cast<double>(std::get<int64_t>(m_Value)) : 0.0;
    }
    /// The held string, or "" for any other kind.
    const std::string& AsString() const {
        static const std::string empty;
        return IsString() ? std::get<std::string>(m_Value) : empty;
    }
    /// The held object, or an empty handle for any other kind.
    const ObjectHandle& AsObject() const {
        static const ObjectHandle none;
        return IsObject() ? std::get<ObjectHandle>(m_Value) : none;
    }
    /// The held array, or an empty one for any other kind.
    const VariantArray& AsArray() const {
        static const VariantArray empty;
        return IsArray() ? std::get<VariantArray>(m_Value) : empty;
    }

    bool operator==(const Variant& other) const { return m_Value == other.m_Value; }

private:
    std::variant<std::monostate, bool, int64_t, double, std::string, ObjectHandle, VariantArray> m_Value;
};
