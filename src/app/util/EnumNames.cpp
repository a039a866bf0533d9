/*
 * Keeps one process-wide table from enumeration name to member list, which Register fills and the
 * lookups read through Find. An unregistered name is no error: it yields a null pointer, an empty
 * list or no name.
 */
#include "app/util/EnumNames.h"

void EnumNames::Register(std::string typeName, std::vector<EnumMember> members) {
    Table()[std::move(typeName)] = std::move(members);
}

const std::vector<EnumMember>* EnumNames::Find(std::string_view typeName) {
    // The table's std::less<> comparator accepts a string_view, so a lookup builds no temporary
    // string.
    const auto found = Table().find(typeName);
    return found == Table().end() ? nullptr : &found->second;
}

std::vector<int64_t> EnumNames::GetValues(std::string_view typeName) {
    std::vector<int64_t> values;
    if (const auto* members = Find(typeName)) {
        for (const auto& member : *members) values.push_back(member.value);
    }
    return values;
}

std::optional<std::string> EnumNames::GetName(std::string_view typeName, int64_t value) {
    if (const auto* members = Find(typeName)) {
        for (const auto& member : *members) {
            if (member.value == value)
                return member.name;
        }
    }
    return std::nullopt;
}

std::map<std::string, std::vector<EnumMember>, std::less<>>& EnumNames::Table() {
    // Built on first use, so registration from another file's static initialiser finds it ready.
    static std::map<std::string, std::vector<EnumMember>, std::less<>> table;
    return table;
}
