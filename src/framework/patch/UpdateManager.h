#pragma once
/// The start-up patcher of the scene "startapp_dll": one state machine stepped once per frame that copies
/// the packaged files to the persistent folder, compares versions with the server's version file, downloads
/// the changed files, then activates the main object, hands it the client version and removes itself.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "framework/patch/FileListInfo.h"
#include "framework/patch/UpdateLanguage.h"
#include "framework/patch/VersionConfig.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/web/WebRequest.h"

namespace Engine {
class Slider;
class Text;
}  // namespace Engine

namespace ZEL {

class UpdateManager : public Engine::Component {
public:
    struct CopyData {
        std::string fileName;  ///< relative to the built-in and the persistent folder
        int64_t fileSize = 0;  ///< KB
    };
    enum class UpdateState {
        Start,
        CopyRes,
        CopyResingGetOne,
        CopyResingOneCopying,
        DownloadVersionFile,
        DownloadingAppVersionFile,
        CheckAppVersion,
        DownloadFileList,
        DownloadingFileList,
        CheckFileList,
        StartGame,
        WaitGame,
        Error,
        WaitExitGame,
        NewApp,
        StartLoadFile,
        LoadingFile,
        LoadedFile,
        FinishPatch,
        WaitDialog
    };
    enum class DialogType { Ok, OkCancel };
    enum class DialogResult { Ok, Cancel };

    /// Raised on the callback table's named call when the patcher ends in its exit dialog (an error, or a
    /// newer application needed), with the last status text as its parameter.
    static constexpr const char* UpdateFailedNotice = "UpdateFailed";
    /// A transfer that receives no byte for this long has failed (a try of a download, the version file or
    /// the file list at once).
    static constexpr int64_t DefaultStallTimeoutMs = 15000;

    /// Names the server's version file for every patcher made from now on, in place of the local version
    /// file's address, and switches the copy and the update on; empty keeps the scene's settings.
    static void SetServerOverride(std::string versionFileUrl) {
        m_ServerOverride = std::move(versionFileUrl);
    }
    /// The stall limit of the patcher's transfers (the default outside tests).
    static void SetStallTimeoutMs(int64_t milliseconds) { m_StallTimeoutMs = milliseconds; }

    // Authored with the scene.
    Engine::WeakRef<Engine::GameObject> m_UpdatePrefab;
    std::vector<CopyData> m_CopyDatas;
    Engine::WeakRef<Engine::GameObject> m_GameMain;
    Engine::WeakRef<Engine::GameObject> m_EventSystem;
    bool m_OpenCopy = true;
    bool m_OpenUpdate = false;
    float m_DelayGame = 1.0f;

    void Deserialize(const nlohmann::json& fields) override;
    void Start() override;
    void Update() override;

    void SetClientVersion(int32_t appVersion, int32_t resVersion);
    void SetInfo(const std::string& info, const std::vector<std::string>& param = {});
    void SetProgress(float progress);
    void ShowDialog(const std::string& title, const std::string& content, DialogType dialogType,
                    const std::vector<std::string>& btnText, std::function<void(DialogResult)> call,
                    const std::vector<std::string>& param = {});
    void ChangeState(UpdateState state);
    UpdateState GetState() const { return m_UpdateState; }
    int32_t ClientVersion() const { return m_ClientVersion; }
    /// Asks whether to wipe the persistent folder; afterwards returns to `back`.
    void Repair(UpdateState back);
    void Destroy();

private:
    void SetUpWindow();
    void PlanCopy();
    void StartNextCopy();
    void FinishCopy();
    void ReadLocalVersions();
    /// Waits for the running request: its failure logs and shows the texts, its end moves to `next`.
    void WatchRequest(const std::string& failureLog, const std::string& failureInfo, UpdateState next);
    void CheckAppVersion();
    void RequestFileList();
    void CheckFileList();
    void StartLoadFile();
    void WatchDownload();
    void LoadedFile();
    void FinishPatch();
    void StartHandOver();
    void HandOver();
    void SetUpBackDownload();
    void Fail(const std::string& info);
    void NoticeFailure();
    /// Every patch transfer goes through here, with the stall limit.
    std::shared_ptr<Engine::WebRequest> Request(Engine::WebRequestOptions options);
    std::shared_ptr<Engine::WebRequest> RequestText(const std::string& url, int64_t maxBytes);
    std::string Text(const std::string& key, const std::vector<std::string>& param = {}) const;

    static inline std::string m_ServerOverride;
    static inline int64_t m_StallTimeoutMs = DefaultStallTimeoutMs;

    UpdateState m_UpdateState = UpdateState::Start;
    std::string m_LastInfo;
    std::vector<std::string> m_LastInfoParam;
    UpdateLanguage m_Lan;
    int32_t m_LanVer = 0;
    int32_t m_ClientVersion = 2147483647;
    std::string m_PersistentPath;
    std::string m_LocalVersionConfigPath;
    std::string m_LocalFileListPath;
    PatchCommon::VersionConfig m_LocalVersionConfig;
    std::optional<PatchCommon::VersionConfig> m_ServerVersionConfig;
    PatchCommon::FileListInfo m_LocalFileListInfo;
    std::optional<PatchCommon::FileListInfo> m_ServerFileListInfo;

    std::deque<std::string> m_CopyQueue;
    int32_t m_CopyFileCount = 0;
    int32_t m_CopiedFileCount = 0;
    std::string m_CopyTarget;

    std::vector<PatchCommon::PatchFileInfo> m_DownLoadFileList;
    int32_t m_DownLoadFileCount = 0;
    int32_t m_DownLoadedFileCount = 0;
    int64_t m_DownLoadFileAllSize = 0;
    int32_t m_LoadedErrorCount = 0;
    std::string m_DownloadUrl;
    std::string m_DownloadPath;

    std::shared_ptr<Engine::WebRequest> m_Request;
    float m_UpdateStartTime = 0;
    float m_HandOverAt = 0;  ///< game time at which the hand-over runs

    Engine::WeakRef<Engine::Slider> m_ProgressBar;
    Engine::WeakRef<Engine::Text> m_InfoText;
    Engine::WeakRef<Engine::GameObject> m_Dialog;
};

}  // namespace ZEL

TM_HOTFIX_TYPE_NAME(ZEL::UpdateManager, "ZEL.UpdateManager");
