#pragma once
/// Small helpers on text builders for the module's text assembly.
#include <string>
#include <string_view>

class MyExtensionMethods {
public:
    /// Empties the builder.
    static void Clear(std::string& sb);
    /// Appends str and "\r\n" (the same line end on every platform).
    static void AppendLineEx(std::string& sb, std::string_view str = {});
};
