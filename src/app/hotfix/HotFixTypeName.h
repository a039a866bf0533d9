#pragma once
/// The module-side full name of each type that appears in a patchable method's signature. Built-in types
/// map to the names the module knows them by; classes of the core declare theirs with TM_HOTFIX_TYPE_NAME.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "app/hotfix/Variant.h"

namespace HotFix {

/// Full type name (namespace and class, '.' separated); undefined for types that cannot take part in a slot.
template <class T>
struct TypeName;

template <>
struct TypeName<void> {
    static constexpr std::string_view value = "System.Void";
};
template <>
struct TypeName<bool> {
    static constexpr std::string_view value = "System.Boolean";
};
template <>
struct TypeName<char> {
    static constexpr std::string_view value = "System.Char";
};
template <>
struct TypeName<uint8_t> {
    static constexpr std::string_view value = "System.Byte";
};
template <>
struct TypeName<int16_t> {
    static constexpr std::string_view value = "System.Int16";
};
template <>
struct TypeName<uint16_t> {
    static constexpr std::string_view value = "System.UInt16";
};
template <>
struct TypeName<int32_t> {
    static constexpr std::string_view value = "System.Int32";
};
template <>
struct TypeName<uint32_t> {
    static constexpr std::string_view value = "System.UInt32";
};
template <>
struct TypeName<int64_t> {
    static constexpr std::string_view value = "System.Int64";
};
template <>
struct TypeName<uint64_t> {
    static constexpr std::string_view value = "System.UInt64";
};
template <>
struct TypeName<float> {
    static constexpr std::string_view value = "System.Single";
};
template <>
struct TypeName<double> {
    static constexpr std::string_view value = "System.Double";
};
template <>
struct TypeName<std::string> {
    static constexpr std::string_view value = "System.String";
};
/// A borrowed text argument (never a result: it would outlive the module's string).
template <>
struct TypeName<std::string_view> {
    static constexpr std::string_view value = "System.String";
};
/// A text that may be null, as the module's strings may be.
template <>
struct TypeName<std::optional<std::string>> {
    static constexpr std::string_view value = "System.String";
};
template <>
struct TypeName<Variant> {
    static constexpr std::string_view value = "System.Object";
};

/// Arrays carry their element's name followed by "[]".
template <class T>
struct ArrayTypeName {
    static constexpr std::string_view element = TypeName<T>::value;
    static constexpr auto storage = [] {
        std::array<char, element.size() + 2> chars{};
        for (std::size_t i = 0; i < element.size(); ++i) {
            chars[i] = element[i];
        }
        chars[element.size()] = '[';
        chars[element.size() + 1] = ']';
        return chars;
    }();
    static constexpr std::string_view value{storage.data(), storage.size()};
};
template <class T>
struct TypeName<std::vector<T>> : ArrayTypeName<T> {};

/// Class instances are passed by pointer; the pointer carries the class's name.
template <class T>
struct TypeName<T*> : TypeName<std::remove_cv_t<T>> {};
/// A shared instance carries its class's name too.
template <class T>
struct TypeName<std::shared_ptr<T>> : TypeName<std::remove_cv_t<T>> {};

/// The name used for a parameter or result written as `T`, `const T&` or `T&`.
template <class T>
inline constexpr std::string_view TypeNameOf = TypeName<std::remove_cvref_t<T>>::value;

}  // namespace HotFix

/// Declares the module-side full name of a core type, e.g.
/// TM_HOTFIX_TYPE_NAME(GameDll::CounterManager, "GameDll.CounterManager"). Use at global scope.
#define TM_HOTFIX_TYPE_NAME(Type, FullName)                 \
    template <>                                             \
    struct HotFix::TypeName<Type> {                         \
        static constexpr std::string_view value = FullName; \
    }
