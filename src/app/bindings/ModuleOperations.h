#pragma once
/// The list of every operation the module can reach, as module authors read it (module/OPERATIONS.md).
#include <map>
#include <string>

namespace ModuleOperations {

/// The list in Markdown: one row per operation, by name, with its parameter and result types.
std::string Render(const std::map<std::string, std::string>& operations);

}  // namespace ModuleOperations
