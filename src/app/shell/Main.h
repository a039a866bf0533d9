#pragma once
/// The main component on "GameMain": runs the start-up, then once per frame the module's update and the
/// compiled managers in a fixed order, and the teardown.
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "app/event/MainShared.h"
#include "app/hotfix/HotFixTypeName.h"
#include "app/hotfix/Variant.h"
#include "app/shell/HotFixManager.h"
#include "app/shell/HotFixManager_SystemDll.h"
#include "framework/patch/ClientVersionReceiver.h"
#include "platform/core/Component.h"

class Main : public Engine::Component, public ZEL::IClientVersionReceiver {
public:
    bool m_EnableLog = false;                ///< switches the engine log at the end of start-up
    bool m_CheckUnBoundClass = true;         ///< the interpreter's unbound-member check
    bool m_UseQuillonDll = true;             ///< true: interpreter host; false: native host
    bool m_FixBug = true;                    ///< kept in the debug configuration; the core does not read it
    bool m_UseAB = false;                    ///< bundle mode; set at start-up
    bool m_PingGuoPreviewVersion = false;    ///< store-review build: no echo of the debug configuration
    bool m_EditorManualDebugConfig = false;  ///< skip reading the debug configuration file
    bool m_EnableGuide = true;               ///< a switch for the module
    int32_t m_ClientVersion = std::numeric_limits<int32_t>::max();  ///< handed over by the patcher
    std::unique_ptr<HotFixManager> m_MainHotFixManager;
    std::unique_ptr<HotFixManager_SystemDll> m_MainHotFixManager_SystemDll;

    /// The one Main, set first thing in its start-up; null before and after it.
    static inline Main* Instance = nullptr;
    /// The object that carries Main (held by GameDll::MainShared, which the lower layers read).
    static Engine::GameObject* GameMainObject() { return GameDll::MainShared::GameMainObject(); }

    static Main* GetInstance() { return Instance; }

    /// The patcher's hand-over: stores the client version for the module.
    void ReceiveClientVersion(int32_t version) override { m_ClientVersion = version; }

    /// A named call into the module through the chosen host; the module's answer.
    Variant CallGameDllFunction(const std::string& func, const VariantArray& data);
    /// Asks the module to open a window; a missing class logs "classEnum is null" and answers null.
    Variant OpenWindow(const std::optional<std::string>& classEnum, const Variant& parentName,
                       const VariantArray& param);
    /// Asks the module to close a window by class; a missing class logs "classEnum is null".
    void CloseWindow(const std::optional<std::string>& classEnum);
    /// Asks the module to close a window by its object; null logs "classEnum is null".
    void CloseWindow(const Variant& winClass);
    /// Receiver of text messages from the platform side; does nothing.
    void PlatfomMessgae(const std::string& str);
    /// Deactivates "GameMain" and destroys it at once.
    void Exit();

    void LoadDebugConfig();
    void CreateDebugConfig();
    /// Persistent data folder + "/debug_config.json", computed on first use.
    const std::string& DebugConfigPath();

    void Deserialize(const nlohmann::json& fields) override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    /// The editor's scene-view drawing, forwarded to the battle logic's debug drawing.
    void OnDrawGizmos();
    void OnDestroy() override;
    void OnApplicationQuit() override;

private:
    std::string m_DebugConfigPath;
};

TM_HOTFIX_TYPE_NAME(Main, "Main");
