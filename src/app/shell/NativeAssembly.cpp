#include "app/shell/NativeAssembly.h"

#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <string>

#include "platform/core/Debug.h"

namespace Script {

namespace {
using CreateFunction = IGameHotFixInterface* (*)(const char*);
using DestroyFunction = void (*)(IGameHotFixInterface*);

void NoRelease(IGameHotFixInterface*) {}

/// Writes the whole image to an anonymous in-memory file, so nothing lands on disk.
int WriteImage(std::string_view image) {
    const int fd = memfd_create("GameDll", MFD_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    size_t written = 0;
    while (written < image.size()) {
        const ssize_t n = write(fd, image.data() + written, image.size() - written);
        if (n <= 0) {
            close(fd);
            return -1;
        }
        written += static_cast<size_t>(n);
    }
    return fd;
}
}  // namespace

std::unique_ptr<NativeAssembly> NativeAssembly::Load(std::string_view image) {
    const int fd = WriteImage(image);
    if (fd < 0) {
        Engine::Debug::LogError("cannot hold the module image in memory");
        return nullptr;
    }
    // The loader hands back an already loaded object whose name matches, and descriptor numbers are reused
    // (a module may stay resident after its handle is closed): each load gets a name of its own.
    static std::atomic<size_t> loads{0};
    std::string path = "/proc/self/fd/";
    for (size_t i = loads.fetch_add(1); i > 0; --i) {
        path += "./";
    }
    path += std::to_string(fd);
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    close(fd);
    if (handle == nullptr) {
        const char* message = dlerror();
        Engine::Debug::LogError(std::string("module image is not loadable: ") +
                                (message != nullptr ? message : ""));
        return nullptr;
    }
    return std::unique_ptr<NativeAssembly>(new NativeAssembly(handle));
}

NativeAssembly::Instance NativeAssembly::CreateInstance(const std::string& fullName) const {
    auto create = reinterpret_cast<CreateFunction>(dlsym(m_Handle, "tm_module_create_instance"));
    auto destroy = reinterpret_cast<DestroyFunction>(dlsym(m_Handle, "tm_module_destroy_instance"));
    if (create == nullptr || destroy == nullptr) {
        Engine::Debug::LogError("module image exports no instance factory");
        return Instance(nullptr, NoRelease);
    }
    IGameHotFixInterface* instance = create(fullName.c_str());
    if (instance == nullptr) {
        Engine::Debug::LogError("module has no class " + fullName);
        return Instance(nullptr, NoRelease);
    }
    return Instance(instance, destroy);
}

}  // namespace Script
