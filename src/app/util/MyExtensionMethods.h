#pragma once
/// Small helpers on text builders and vectors for the module.
#include <string>
#include <string_view>

#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

class MyExtensionMethods {
public:
    /// A zero vector for the module's use.
    static inline Engine::Vector3 vec3;
    /// A copy of the vector.
    static Engine::Vector2 GetValue(Engine::Vector2 value) { return value; }
    static Engine::Vector3 GetValue(Engine::Vector3 value) { return value; }
    /// Empties the builder.
    static void Clear(std::string& sb);
    /// Appends str and "\r\n" (the same line end on every platform).
    static void AppendLineEx(std::string& sb, std::string_view str = {});
};
