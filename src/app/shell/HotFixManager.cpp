/*
 * Runs the module inside a Lua domain and forwards frame, shutdown and call events to its entry
 * object. Init loads the image, registers adaptors and bindings, and only then creates the entry
 * object and starts it. While there is no entry object, forwarded events reach no module code and
 * calls return null.
 */
#include "app/shell/HotFixManager.h"

#include "app/bindings/FacadeBindings.h"
#include "app/bindings/RenderObjectBindings.h"
#include "app/bindings/TableBindings.h"
#include "app/hotfix/SlotRegistry.h"
#include "app/script/BindingRegistry.h"
#include "app/script/IGameHotFixInterfaceAdapter.h"
#include "app/script/ModuleImage.h"
#include "app/shell/Main.h"
#include "app/shell/ShellBindings.h"
#include "platform/core/Debug.h"

HotFixManager::HotFixManager() = default;

// This body runs before the members are destroyed, so the slots are emptied while the domain they
// call into is still alive.
HotFixManager::~HotFixManager() {
    if (m_Assembly) {
        HotFix::SlotRegistry::ClearAll();
    }
}

void HotFixManager::Init(const std::string& dllName) {
    if (!Load()) {
        Engine::Debug::LogError("script dll load err");
        return;
    }
    Engine::Debug::Log("load split ok");
    // Main sets Instance before calling Init; without a Main the domain keeps its own setting.
    if (Main::Instance != nullptr) {
        m_Assembly->SetCheckUnboundMethods(Main::Instance->m_CheckUnBoundClass);
        Engine::Debug::Log(std::string("Quillon 检测是否绑定类：") +
                           (Main::Instance->m_CheckUnBoundClass ? "True" : "False"));
    }
    InitScript(*m_Assembly);
    RegisterBindings(*m_Assembly);
    m_HotFixDll = m_Assembly->InstantiateEntry(dllName + ".HotFixLoop");
    if (m_HotFixDll) {
        m_HotFixDll->Start();
    }
}

bool HotFixManager::Load() {
    auto image = Script::ModuleImage::Load(Script::HostLogStyle::Interpreter);
    if (!image) {
        return false;
    }
    // A repeated Load reuses the domain. It also stays when LoadImage fails, so a non-null
    // GetDomain does not prove that a module was loaded.
    if (!m_Assembly) {
        m_Assembly = std::make_unique<Script::LuaDomain>();
    }
    // The interpreter compiles the image into the domain, which keeps the chunk; the text need not stay.
    return m_Assembly->LoadImage(*image, "GameDll");
}

void HotFixManager::RegisterBindings(Script::LuaDomain& domain) {
    // A fixed order: shell, design tables, facade, then those the subsystems added.
    ShellBindings::Register(domain);
    TableBindings::Register(domain);
    FacadeBindings::Register(domain);
    Script::BindingRegistry::RegisterAll(domain);
}

void HotFixManager::InitScript(Script::LuaDomain& domain) {
    AdapterRegister::RegisterCrossBindingAdaptor(domain);
}

void HotFixManager::Update() {
    if (m_HotFixDll) {
        m_HotFixDll->Update();
    }
}

void HotFixManager::Destroy() {
    // The module's OnDestroy comes before the clearing, so its shutdown code still finds its
    // render objects. The clearing runs even without an entry object.
    if (m_HotFixDll) {
        m_HotFixDll->OnDestroy();
    }
    // The render objects the module made go with it, while the engine still holds their models.
    RenderObjectBindings::Clear();
}

void HotFixManager::OnApplicationQuit() {
    if (m_HotFixDll) {
        m_HotFixDll->OnApplicationQuit();
    }
}

Variant HotFixManager::OnCore2GameDll(const std::string& func, const VariantArray& data) {
    return m_HotFixDll ? m_HotFixDll->OnCore2GameDll(func, data) : Variant{};
}
