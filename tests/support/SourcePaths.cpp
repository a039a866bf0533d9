/*
 * Finds the folders tests work with through environment variables, falling back on paths compiled
 * into the program.
 */
#include "support/SourcePaths.h"

#include <cstdlib>

namespace TestSupport {

namespace {
std::filesystem::path FromEnv(const char* name, const char* fallback) {
    // A variable set to an empty string still counts as set, so the fallback isn't used.
    const char* value = std::getenv(name);
    return value != nullptr ? std::filesystem::path(value) : std::filesystem::path(fallback);
}
}  // namespace

std::filesystem::path SourceDir() { return FromEnv("TM_SOURCE_DIR", TM_DEFAULT_SOURCE_DIR); }
std::filesystem::path BinaryDir() { return FromEnv("TM_BINARY_DIR", TM_DEFAULT_BINARY_DIR); }
std::filesystem::path ContentDir() { return SourceDir() / "content"; }

}  // namespace TestSupport
