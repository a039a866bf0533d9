#pragma once
/// A module image loaded as a shared object with the platform's loader. Loaded code stays loaded for the
/// rest of the process.
#include <memory>
#include <string>
#include <string_view>

#include "app/script/IGameHotFixInterface.h"

namespace Script {

class NativeAssembly {
public:
    /// An entry object together with the release of the module that made it.
    using Instance = std::unique_ptr<IGameHotFixInterface, void (*)(IGameHotFixInterface*)>;

    /// Loads the image's bytes; null, with the loader's message logged, when they are no loadable object.
    static std::unique_ptr<NativeAssembly> Load(std::string_view image);

    /// A new instance of the named class; null, logged, when the module has none or lacks the factory.
    Instance CreateInstance(const std::string& fullName) const;

private:
    explicit NativeAssembly(void* handle) : m_Handle(handle) {}
    void* m_Handle;
};

}  // namespace Script
