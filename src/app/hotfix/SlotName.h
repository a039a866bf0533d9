#pragma once
/// Compile-time slot names: "__" + type + "__" + method + "_" + parameter types and result type joined by
/// "_" + "__Delegate", where every type name has '.', '<', ',' and '>' turned into '_', blanks dropped and
/// "[]" turned into "_arr_".
#include <array>
#include <cstddef>
#include <initializer_list>
#include <string_view>

namespace HotFix {

/// A fixed-capacity name buffer usable as a template argument.
struct SlotName {
    static constexpr std::size_t Capacity = 400;
    std::array<char, Capacity> chars{};
    std::size_t length = 0;

    constexpr std::string_view View() const { return {chars.data(), length}; }
    constexpr void Append(std::string_view text) {
        for (char c : text) {
            if (length < Capacity) {
                chars[length++] = c;
            }
        }
    }
    /// Appends a type name in its slot-name spelling.
    constexpr void AppendTypeName(std::string_view type) {
        for (std::size_t i = 0; i < type.size(); ++i) {
            const char c = type[i];
            if (c == '[' && i + 1 < type.size() && type[i + 1] == ']') {
                Append("_arr_");
                ++i;
            } else if (c == '.' || c == '<' || c == ',' || c == '>') {
                Append("_");
            } else if (c != ' ') {
                Append(std::string_view(&c, 1));
            }
        }
    }
};

/// The slot name of method `method` of type `type` whose parameter types are followed by its result type.
consteval SlotName MakeSlotName(std::string_view type, std::string_view method,
                                std::initializer_list<std::string_view> parametersThenResult) {
    SlotName name;
    name.Append("__");
    name.AppendTypeName(type);
    name.Append("__");
    name.Append(method);
    for (std::string_view part : parametersThenResult) {
        name.Append("_");
        name.AppendTypeName(part);
    }
    name.Append("__Delegate");
    return name;
}

}  // namespace HotFix
