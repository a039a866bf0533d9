#pragma once
/// The native host of the hot-update module: loads the joined image with the platform's loader of compiled
/// code and calls its entry object directly.
#include <memory>
#include <string>

#include "app/script/IGameHotFixInterface.h"
#include "app/shell/NativeAssembly.h"

class HotFixManager_SystemDll {
public:
    HotFixManager_SystemDll();
    ~HotFixManager_SystemDll();

    /// Loads the module and calls its Start; a failed load logs "script dll load err" and starts nothing.
    void Init(const std::string& dllName);
    /// Reads and loads the three pieces.
    bool Load();
    /// The development editor's loader: the whole image from "<data>/art/out/gamedll/<dllName>.dll.bytes".
    bool Load(const std::string& dllName);

    void Update();
    void Destroy();
    void OnApplicationQuit();
    /// The module's answer, or null without an entry object.
    Variant OnCore2GameDll(const std::string& func, const VariantArray& data);

    /// True once the entry object exists.
    bool HasEntry() const { return static_cast<bool>(m_HotFixDll); }

private:
    std::unique_ptr<Script::NativeAssembly> m_Assembly;
    Script::NativeAssembly::Instance m_HotFixDll;
};
