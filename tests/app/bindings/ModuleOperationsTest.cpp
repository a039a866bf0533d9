// The list of module operations in module/OPERATIONS.md is the one the bindings make.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>

#include "app/bindings/ModuleOperations.h"
#include "app/script/LuaBinding.h"
#include "app/script/LuaDomain.h"
#include "app/shell/HotFixManager.h"
#include "support/SourcePaths.h"
#include "support/TempDir.h"

namespace {

/// The operation names of a list's rows.
std::set<std::string> ListedNames(const std::string& text) {
    std::set<std::string> names;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("| `", 0) == 0)
            names.insert(line.substr(3, line.find('`', 3) - 3));
    }
    return names;
}

TEST(ModuleOperationsTest, TheListInTheModuleFolderIsTheBindings) {
    Script::LuaDomain domain;
    HotFixManager::RegisterBindings(domain);
    const std::map<std::string, std::string> bound = Script::BoundOperations(domain.State());
    const std::string listed = TestSupport::ReadFile(TestSupport::SourceDir() / "module/OPERATIONS.md");
    const std::set<std::string> listedNames = ListedNames(listed);
    for (const auto& [name, signature] : bound)
        EXPECT_TRUE(listedNames.contains(name)) << name << " is bound but not listed";
    for (const std::string& name : listedNames)
        EXPECT_TRUE(bound.contains(name)) << name << " is listed but not bound";
    // Same names, same types: the file is exactly what the build generates.
    EXPECT_EQ(listed, ModuleOperations::Render(bound));
}

TEST(ModuleOperationsTest, EveryOperationHasItsTypes) {
    Script::LuaDomain domain;
    HotFixManager::RegisterBindings(domain);
    for (const auto& [name, signature] : Script::BoundOperations(domain.State()))
        EXPECT_EQ(signature.front(), '(') << name;
}

}  // namespace
