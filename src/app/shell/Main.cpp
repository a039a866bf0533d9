/*
 * Brings the game up, drives its frames, shuts it down and relays calls to the hot-update module.
 * Start claims Instance, installs links and hooks, settles the debug switches and then creates one
 * of two module hosts, chosen by m_UseQuillonDll. Later ticks, calls and shutdown test the same
 * switch to find that host, so it must not change after Start. The engine callbacks that follow
 * Start act only for the object held in Instance.
 */
#include "app/shell/Main.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/battleview/BattleView.h"
#include "app/data/DataSaver.h"
#include "app/facade/RenderAPI.h"
#include "app/util/CallPlatform.h"
#include "app/shell/DebugConfigFile.h"
#include "app/shell/GameSetting.h"
#include "app/shell/MainModuleLink.h"
#include "app/timer/CounterManager.h"
#include "framework/net/NetworkManager.h"
#include "framework/res/Res.h"
#include "levels/CBattleLogic.h"
#include "levels/LevelLink.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/time/Time.h"
#include "presentation/RenderEffManager.h"
#include "presentation/AudioManager.h"
#include "presentation/ICamera.h"
#include "presentation/UResourceFactory.h"

namespace {
using Engine::Debug;

const char* BoolText(bool value) {
    return value ? "True" : "False";
}

/// Seconds as the log shows them: up to seven significant digits, no trailing zeros.
std::string SecondsText(float seconds) {
    char text[32];
    // For example, 1.5 prints as "1.5" and 12.345678 as "12.34568".
    std::snprintf(text, sizeof(text), "%.7g", static_cast<double>(seconds));
    return text;
}

// A missing name or a value that is not a JSON boolean leaves the field alone; the number 1 does
// not count as true.
void ReadBool(const nlohmann::json& fields, const char* name, bool& field) {
    if (auto it = fields.find(name); it != fields.end() && it->is_boolean()) {
        field = it->get<bool>();
    }
}
}  // namespace

// A missing host and a host without an entry object both give null, so callers cannot tell these
// from a null answer by the module.
Variant Main::CallGameDllFunction(const std::string& func, const VariantArray& data) {
    if (m_UseQuillonDll) {
        return m_MainHotFixManager ? m_MainHotFixManager->OnCore2GameDll(func, data) : Variant{};
    }
    return m_MainHotFixManager_SystemDll ? m_MainHotFixManager_SystemDll->OnCore2GameDll(func, data)
                                         : Variant{};
}

Variant Main::OpenWindow(const std::optional<std::string>& classEnum, const Variant& parentName,
                         const VariantArray& param) {
    if (!classEnum || classEnum->empty()) {
        Debug::LogError("classEnum is null");
        return Variant{};
    }
    // The module gets three arguments in fixed order, with param packed as one nested value and
    // not spread out.
    return CallGameDllFunction("GameDll_UIManager_WindowOpen",
                               {Variant(*classEnum), parentName, Variant(param)});
}

void Main::CloseWindow(const std::optional<std::string>& classEnum) {
    if (!classEnum || classEnum->empty()) {
        Debug::LogError("classEnum is null");
        return;
    }
    CallGameDllFunction("GameDll_UIManager_WindowClose", {Variant(*classEnum)});
}

// Refuses only null and the empty string; a Variant of another kind goes to the module unchanged.
void Main::CloseWindow(const Variant& winClass) {
    if (winClass.IsNull() || (winClass.IsString() && winClass.AsString().empty())) {
        Debug::LogError("classEnum is null");
        return;
    }
    CallGameDllFunction("GameDll_UIManager_WindowClose", {winClass});
}

void Main::PlatfomMessgae(const std::string& /*str*/) {}

void Main::Exit() {
    Engine::GameObject* object = gameObject();
    object->SetActive(false);
    // This component goes with its object, so no member may be touched after this call.
    Engine::Object::DestroyImmediate(object);
}

const std::string& Main::DebugConfigPath() {
    // Built on first use and then kept. Despite its ending, the file holds raw switch bytes, not
    // JSON text.
    if (m_DebugConfigPath.empty()) {
        m_DebugConfigPath = Engine::Application::PersistentDataPath() + "/debug_config.json";
    }
    return m_DebugConfigPath;
}

void Main::LoadDebugConfig() {
    // The values are matched by position, and as all five are bool, a swap would compile
    // unnoticed. Starting from the current values lets a missing file change nothing and a short
    // one change only the switches it reached.
    GameDll::DebugSwitches switches{m_EnableLog, m_CheckUnBoundClass, m_UseQuillonDll, m_FixBug,
                                    m_PingGuoPreviewVersion};
    GameDll::DebugConfigFile::Load(DebugConfigPath(), switches);
    m_EnableLog = switches.enableLog;
    m_CheckUnBoundClass = switches.checkUnBoundClass;
    m_UseQuillonDll = switches.useQuillonDll;
    m_FixBug = switches.fixBug;
    m_PingGuoPreviewVersion = switches.pingGuoPreviewVersion;
}

void Main::CreateDebugConfig() {
    GameDll::DebugConfigFile::Create(DebugConfigPath(), {m_EnableLog, m_CheckUnBoundClass, m_UseQuillonDll,
                                                         m_FixBug, m_PingGuoPreviewVersion});
}

void Main::Deserialize(const nlohmann::json& fields) {
    ReadBool(fields, "m_EnableLog", m_EnableLog);
    ReadBool(fields, "m_CheckUnBoundClass", m_CheckUnBoundClass);
    ReadBool(fields, "m_UseQuillonDll", m_UseQuillonDll);
    ReadBool(fields, "m_FixBug", m_FixBug);
    ReadBool(fields, "m_UseAB", m_UseAB);
    ReadBool(fields, "m_PingGuoPreviewVersion", m_PingGuoPreviewVersion);
    ReadBool(fields, "m_EditorManualDebugConfig", m_EditorManualDebugConfig);
    ReadBool(fields, "m_EnableGuide", m_EnableGuide);
    if (auto it = fields.find("m_ClientVersion"); it != fields.end() && it->is_number_integer()) {
        m_ClientVersion = it->get<int32_t>();
    }
}

void Main::Start() {
    // One Main per process: a second one would take over the statics, the log switch and the ticks.
    if (Instance != nullptr && Instance != this) {
        Debug::LogError("a second Main is refused: one Main already runs the game");
        // Disabling stops this component's ticks even if Destroy does not take effect at once.
        // Only the component is removed, not its game object.
        SetEnabled(false);
        Engine::Object::Destroy(this);
        return;
    }
    const float t0 = Engine::Time::realtimeSinceStartup();
    Debug::Log("main start time:" + SecondsText(t0));
    // Must be set before the host is initialised, because HotFixManager::Init reads
    // m_CheckUnBoundClass through it.
    Instance = this;
    GameDll::MainShared::SetGameMainObject(gameObject());
    // The facade reaches the module and the battle's presentation through these links.
    RenderAPI::SetModuleLink(std::make_shared<MainModuleLink>());
    // The links and hooks go in before a host is made, since the module's own Start already runs
    // inside the host's Init.
    RenderAPI::InstallWidgetHooks();
    GameDll::BattleView::Install();
    GameDll::LevelLink::Install();
    GameDll::UResourceFactory::Install();
    GameDll::AudioManager::InstallBattleSounds();
    BattleDll::ICamera::InstallMaker();
    m_UseAB = true;
    GameDll::MainShared::SetUseAB(m_UseAB);
    // Reads the shared flag at the time of the call and holds no reference to this Main.
    ZEL::UIRes::BundleModeSource = [] { return GameDll::MainShared::UseAB(); };
    Debug::Log(std::string("开启AB模式：") + BoolText(m_UseAB));
    Debug::Log("进入游戏逻辑");
    Debug::Log(Engine::RuntimePlatformName(Engine::Application::Platform()));
    Engine::Object::DontDestroyOnLoad(gameObject());
    GameDll::GameSetting::Init();
    if (m_EditorManualDebugConfig) {
        Debug::LogWarning("跳过了调试配置，将会使用Inspector的默认配置");
    } else {
        // Has to come before the host is chosen: the file's third byte decides which host is made,
        // and its second the unbound-class check.
        LoadDebugConfig();
    }
    ZEL::CallPlatform::callFunc("Push", "hello");
    if (m_UseQuillonDll) {
        Debug::Log("使用Quillon脚本引擎模式加载热更模块");
        // The host is stored before Init runs, so a call to CallGameDllFunction during the
        // module's Start already reaches the entry object.
        m_MainHotFixManager = std::make_unique<HotFixManager>();
        m_MainHotFixManager->Init("GameDll");
    } else {
        Debug::Log("使用系统dll模式加载热更模块");
        m_MainHotFixManager_SystemDll = std::make_unique<HotFixManager_SystemDll>();
        m_MainHotFixManager_SystemDll->Init("GameDll");
    }
    const float t1 = Engine::Time::realtimeSinceStartup();
    Debug::Log("main end time:" + SecondsText(t1));
    Debug::Log("main start used time:" + SecondsText(t1 - t0));
    Debug::LogWarning(std::string("改变系统日志开关：") + BoolText(m_EnableLog));
    // Comes last, so that m_EnableLog does not affect the start-up messages above.
    Debug::SetEnabled(m_EnableLog);
}

void Main::Update() {
    if (Instance != this) {
        return;
    }
    // The module ticks first, so what it changes is in place when network, battle, counters,
    // effects and saving run in the same frame.
    if (m_UseQuillonDll) {
        if (m_MainHotFixManager) {
            m_MainHotFixManager->Update();
        }
    } else if (m_MainHotFixManager_SystemDll) {
        m_MainHotFixManager_SystemDll->Update();
    }
    ZEL::NetworkManager::Update();
    GameDll::CBattleLogic::GetInstance()->Update();
    GameDll::CounterManager::GetInstance().Update();
    GameDll::RenderEffManager::GetInstance()->Update();
    GameDll::DataSaver::GetInstance().Update();
}

void Main::LateUpdate() {
    if (Instance == this) {
        GameDll::CBattleLogic::GetInstance()->LateUpdate();
    }
}

void Main::OnDrawGizmos() {
    if (Instance == this) {
        GameDll::CBattleLogic::GetInstance()->OnDrawGizmos();
    }
}

void Main::OnDestroy() {
    // A refused second Main also ends here; returning keeps it from tearing down the game the
    // first one runs.
    if (Instance != this) {
        return;
    }
    // Battle and saver are shut down before the module is told, so the module has not yet run its
    // OnDestroy while they close.
    GameDll::CBattleLogic::GetInstance()->Destroy();
    GameDll::DataSaver::GetInstance().Destroy();
    if (m_UseQuillonDll) {
        if (m_MainHotFixManager) {
            m_MainHotFixManager->Destroy();
        }
    } else if (m_MainHotFixManager_SystemDll) {
        m_MainHotFixManager_SystemDll->Destroy();
    }
    Debug::Log("Ondestroy");
    // Nothing may reach a destroyed Main through the static references.
    Instance = nullptr;
    // With both references cleared, a new Main can pass the guard in Start.
    GameDll::MainShared::SetGameMainObject(nullptr);
}

void Main::OnApplicationQuit() {
    if (Instance != this) {
        return;
    }
    // Quitting only notifies the module; battle, saver and the static references are left to
    // OnDestroy.
    if (m_UseQuillonDll) {
        if (m_MainHotFixManager) {
            m_MainHotFixManager->OnApplicationQuit();
        }
    } else if (m_MainHotFixManager_SystemDll) {
        m_MainHotFixManager_SystemDll->OnApplicationQuit();
    }
    Debug::Log("OnApplicationQuit");
}
