#pragma once
/// File digest for the module's integrity checks.
#include <string>

class PluginsTool {
public:
    /// MD5 of the whole file as 32 lower-case hexadecimal digits. Throws std::runtime_error with
    /// "GetMD5HashFromFile() fail,error:" and the cause when the file cannot be read.
    static std::string GetMD5HashFromFile(const std::string& fileName);
};
