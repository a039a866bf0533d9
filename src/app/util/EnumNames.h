#pragma once
/// Member names of enumerations, looked up by the enumeration's name (the module names types by text).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// One member of an enumeration.
struct EnumMember {
    int64_t value;
    std::string name;
};

/// Specialise with `static constexpr std::string_view TypeName` and `static std::vector<EnumMember>
/// Members()` to make an enumeration known by name.
template <typename E>
struct EnumTraits;

class EnumNames {
public:
    /// Registers (or replaces) the members of the enumeration called typeName, in declaration order.
    static void Register(std::string typeName, std::vector<EnumMember> members);
    /// Registers an enumeration described by its EnumTraits.
    template <typename E>
    static void Register() {
        Register(std::string(EnumTraits<E>::TypeName), EnumTraits<E>::Members());
    }
    /// Members of typeName in declaration order; none when the name is not registered.
    static const std::vector<EnumMember>* Find(std::string_view typeName);
    /// Every value of typeName in declaration order; empty when not registered.
    static std::vector<int64_t> GetValues(std::string_view typeName);
    /// Name of the first member with value; none when no member has it.
    static std::optional<std::string> GetName(std::string_view typeName, int64_t value);
    /// Typed form of GetName.
    template <typename E>
    static std::optional<std::string> GetName(E value) {
        if (Find(EnumTraits<E>::TypeName) == nullptr)
            Register<E>();
        return GetName(EnumTraits<E>::TypeName, static_cast<int64_t>(value));
    }

private:
    static std::map<std::string, std::vector<EnumMember>, std::less<>>& Table();
};
