/*
 * Reads and replaces whole files in binary mode, reporting failures through return values and
 * asking the filesystem through the std::error_code overloads.
 */
#include "platform/core/FileIO.h"

#include <fstream>
#include <sstream>

namespace Engine {

std::optional<std::string> ReadFileBytes(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    // An empty file sets the fail bit of the buffer, not the bad bit of the input, so it yields an
    // empty string and not nullopt.
    if (in.bad()) {
        return std::nullopt;
    }
    return std::move(buffer).str();
}

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string& error) {
    std::error_code code;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), code);
    }
    const std::filesystem::path temporary = path.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Pushes buffered bytes out so that the check below sees a failed write as well as a
        // failed open.
        out.flush();
        if (!out) {
            error = "cannot write \"" + temporary.string() + "\"";
            out.close();
            std::filesystem::remove(temporary, code);
            return false;
        }
    }
    std::filesystem::rename(temporary, path, code);
    if (code) {
        // Built before the removal, which overwrites the code.
        error = "cannot replace \"" + path.string() + "\": " + code.message();
        std::filesystem::remove(temporary, code);
        return false;
    }
    return true;
}

}  // namespace Engine
