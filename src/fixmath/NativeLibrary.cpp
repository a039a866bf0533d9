/*
 * Finds a shared library by name, opens it at the first request for an entry and resolves entries
 * by name. The search tries the executable's folder, then the linker's search folders for the
 * executable, and at last leaves the bare file name to the linker. A failed search leaves the
 * handle null, so a later request searches again.
 */
#include "fixmath/NativeLibrary.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstddef>
#include <utility>
#include <vector>

#include "platform/core/Debug.h"

namespace {

std::string ExecutableFolder() {
    char path[PATH_MAX];
    // readlink adds no terminator, so the string is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) {
        return {};
    }
    std::string full(path, static_cast<std::size_t>(length));
    const auto slash = full.rfind('/');
    return slash == std::string::npos ? std::string() : full.substr(0, slash);
}

/// The folders the dynamic linker searches for the executable itself: its run path, LD_LIBRARY_PATH and the
/// system folders. Read from the executable so that the search does not depend on which object calls dlopen
/// (a sanitizer's dlopen wrapper would otherwise lose the executable's run path).
std::vector<std::string> ExecutableSearchFolders() {
    std::vector<std::string> folders;
    void* self = dlopen(nullptr, RTLD_NOW);
    if (self == nullptr) {
        return folders;
    }
    Dl_serinfo size{};
    // The first query gives the size and count; both must be copied into the buffer before the
    // second query fills it.
    if (dlinfo(self, RTLD_DI_SERINFOSIZE, &size) == 0 && size.dls_size > 0) {
        // Elements of max_align_t give the buffer the alignment the record needs, and the + 1
        // covers the remainder of the division.
        std::vector<std::max_align_t> storage(size.dls_size / sizeof(std::max_align_t) + 1);
        auto* info = reinterpret_cast<Dl_serinfo*>(storage.data());
        *info = size;
        if (dlinfo(self, RTLD_DI_SERINFO, info) == 0) {
            for (unsigned int k = 0; k < info->dls_cnt; ++k) {
                // The names point into storage owned by this block, so they are copied into
                // strings.
                folders.emplace_back(info->dls_serpath[k].dls_name);
            }
        }
    }
    dlclose(self);
    return folders;
}

}  // namespace

NativeLibrary::NativeLibrary(std::string name) : m_Name(std::move(name)) {}

NativeLibrary::~NativeLibrary() {
    if (m_Handle != nullptr) {
        // Addresses handed out by Entry become invalid here, so this object must outlive their
        // use.
        dlclose(m_Handle);
    }
}

void NativeLibrary::Load() {
    const std::string fileName = "lib" + m_Name + ".so";
    std::vector<std::string> folders;
    const std::string besideExecutable = ExecutableFolder();
    if (!besideExecutable.empty()) {
        folders.push_back(besideExecutable);
    }
    for (std::string& folder : ExecutableSearchFolders()) {
        folders.push_back(std::move(folder));
    }
    for (const std::string& folder : folders) {
        const std::string path = folder + "/" + fileName;
        if (access(path.c_str(), R_OK) == 0) {
            m_Handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
            // A file that is readable but fails to load does not end the search; the next folder
            // is tried.
            if (m_Handle != nullptr) {
                return;
            }
        }
    }
    m_Handle = dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (m_Handle == nullptr) {
        // Reading dlerror also clears it, so the text is fetched once and kept.
        const char* reason = dlerror();
        const std::string message =
            "native library " + m_Name + " not found: " + (reason != nullptr ? reason : fileName);
        Engine::Debug::LogError(message);
        throw NativeLibraryError(message);
    }
}

void* NativeLibrary::Entry(const char* entryName) {
    if (m_Handle == nullptr) {
        Load();
    }
    dlerror();
    void* address = dlsym(m_Handle, entryName);
    if (address == nullptr) {
        const std::string message =
            "entry " + std::string(entryName) + " not found in native library " + m_Name;
        Engine::Debug::LogError(message);
        throw NativeLibraryError(message);
    }
    return address;
}
