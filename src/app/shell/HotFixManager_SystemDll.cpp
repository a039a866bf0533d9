/*
 * Runs the module as compiled code and passes frame, shutdown and call events straight to its
 * entry object. Init picks the source: the editor reads one whole file, other runs join the pieces
 * of the module image. Either way m_Assembly must be filled before the entry object can be created
 * from it.
 */
#include "app/shell/HotFixManager_SystemDll.h"

#include <fstream>
#include <sstream>

#include "app/script/ModuleImage.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"

namespace {
// Lets the empty handle be built before an assembly exists; it releases nothing.
void NoRelease(IGameHotFixInterface*) {}
}  // namespace

HotFixManager_SystemDll::HotFixManager_SystemDll() : m_HotFixDll(nullptr, NoRelease) {}

// Members are destroyed in reverse order of declaration, so the entry object goes before the
// assembly it was created from.
HotFixManager_SystemDll::~HotFixManager_SystemDll() = default;

void HotFixManager_SystemDll::Init(const std::string& dllName) {
    const bool editor = Engine::Application::IsEditor();
    if (!(editor ? Load(dllName) : Load())) {
        Engine::Debug::LogError("script dll load err");
        return;
    }
    // The editor's loader logs its own line, so only the joined image is reported here.
    if (!editor) {
        Engine::Debug::Log("load split ok");
    }
    m_HotFixDll = m_Assembly->CreateInstance(dllName + ".HotFixLoop");
    if (m_HotFixDll) {
        m_HotFixDll->Start();
    }
}

bool HotFixManager_SystemDll::Load() {
    const auto image = Script::ModuleImage::Load(Script::HostLogStyle::Native);
    if (!image) {
        return false;
    }
    m_Assembly = Script::NativeAssembly::Load(*image);
    return m_Assembly != nullptr;
}

bool HotFixManager_SystemDll::Load(const std::string& dllName) {
    const std::string path = Engine::Application::DataPath() + "/art/out/gamedll/" + dllName + ".dll.bytes";
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    if (file) {
        bytes << file.rdbuf();
    }
    // A file that cannot be opened leaves the buffer empty, so missing and zero-length files end
    // in the same message.
    if (bytes.str().empty()) {
        Engine::Debug::LogError(dllName + " can not find !");
        return false;
    }
    Engine::Debug::Log(dllName + " 版本：原始版本");
    m_Assembly = Script::NativeAssembly::Load(bytes.str());
    return m_Assembly != nullptr;
}

void HotFixManager_SystemDll::Update() {
    if (m_HotFixDll) {
        m_HotFixDll->Update();
    }
}

void HotFixManager_SystemDll::Destroy() {
    if (m_HotFixDll) {
        m_HotFixDll->OnDestroy();
    }
}

void HotFixManager_SystemDll::OnApplicationQuit() {
    if (m_HotFixDll) {
        m_HotFixDll->OnApplicationQuit();
    }
}

Variant HotFixManager_SystemDll::OnCore2GameDll(const std::string& func, const VariantArray& data) {
    return m_HotFixDll ? m_HotFixDll->OnCore2GameDll(func, data) : Variant{};
}
