#include "fixmath/NativeLibrary.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <utility>

#include "platform/core/Debug.h"

namespace {

std::string ExecutableFolder() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) {
        return {};
    }
    std::string full(path, static_cast<std::size_t>(length));
    const auto slash = full.rfind('/');
    return slash == std::string::npos ? std::string() : full.substr(0, slash);
}

}  // namespace

NativeLibrary::NativeLibrary(std::string name) : m_Name(std::move(name)) {}

NativeLibrary::~NativeLibrary() {
    if (m_Handle != nullptr) {
        dlclose(m_Handle);
    }
}

void NativeLibrary::Load() {
    const std::string fileName = "lib" + m_Name + ".so";
    const std::string folder = ExecutableFolder();
    if (!folder.empty()) {
        const std::string beside = folder + "/" + fileName;
        if (access(beside.c_str(), R_OK) == 0) {
            m_Handle = dlopen(beside.c_str(), RTLD_NOW | RTLD_LOCAL);
        }
    }
    if (m_Handle == nullptr) {
        m_Handle = dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    if (m_Handle == nullptr) {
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
