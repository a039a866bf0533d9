/*
 * Gives each object a folder of its own for as long as it lives, and reads and writes whole files
 * as raw bytes.
 */
#include "support/TempDir.h"

#include <atomic>
#include <fstream>
#include <random>
#include <sstream>
#include <unistd.h>

namespace TestSupport {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    std::random_device device;
    // The process ID separates programs running at once, the counter separates folders within one
    // process, and the random number guards against leftovers of an earlier process with the same
    // ID.
    const auto name = "tm-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                      std::to_string(device());
    m_Path = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(m_Path);
}

TempDir::~TempDir() {
    // With an error code, a file that can't be removed doesn't throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_Path, ignored);
}

std::filesystem::path TempDir::Write(const std::string& relative, std::string_view bytes) const {
    const auto path = m_Path / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

}  // namespace TestSupport
