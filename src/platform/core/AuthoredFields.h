#pragma once
/// Readers of authored component fields: each sets its target only when the field is present and of the
/// right kind, so a missing or mistyped field keeps the default.
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/Color.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

namespace Engine::Authored {

inline const nlohmann::json* Find(const nlohmann::json& fields, const char* name) {
    if (!fields.is_object())
        return nullptr;
    const auto found = fields.find(name);
    return found == fields.end() ? nullptr : &*found;
}

inline void Read(const nlohmann::json& fields, const char* name, bool& target) {
    if (const auto* value = Find(fields, name); value != nullptr && value->is_boolean())
        target = value->get<bool>();
}

inline void Read(const nlohmann::json& fields, const char* name, int32_t& target) {
    if (const auto* value = Find(fields, name); value != nullptr && value->is_number_integer()) {
        const int64_t number = value->get<int64_t>();
        if (number >= INT32_MIN && number <= INT32_MAX)
            target = static_cast<int32_t>(number);
    }
}

inline void Read(const nlohmann::json& fields, const char* name, float& target) {
    if (const auto* value = Find(fields, name); value != nullptr && value->is_number())
        target = value->get<float>();
}

inline void Read(const nlohmann::json& fields, const char* name, std::string& target) {
    if (const auto* value = Find(fields, name); value != nullptr && value->is_string())
        target = value->get<std::string>();
}

/// A list of `count` numbers into `out`; false (and nothing written) otherwise.
inline bool ReadNumbers(const nlohmann::json& fields, const char* name, float* out, size_t count) {
    const auto* value = Find(fields, name);
    if (value == nullptr || !value->is_array() || value->size() != count)
        return false;
    for (const auto& component : *value)
        if (!component.is_number())
            return false;
    for (size_t i = 0; i < count; ++i) out[i] = (*value)[i].get<float>();
    return true;
}

/// [x, y].
inline void Read(const nlohmann::json& fields, const char* name, Vector2& target) {
    float v[2];
    if (ReadNumbers(fields, name, v, 2))
        target = {v[0], v[1]};
}

/// [x, y, z].
inline void Read(const nlohmann::json& fields, const char* name, Vector3& target) {
    float v[3];
    if (ReadNumbers(fields, name, v, 3))
        target = {v[0], v[1], v[2]};
}

/// [r, g, b, a] in 0..1.
inline void Read(const nlohmann::json& fields, const char* name, Color& target) {
    float v[4];
    if (ReadNumbers(fields, name, v, 4))
        target = {v[0], v[1], v[2], v[3]};
}

}  // namespace Engine::Authored
