#pragma once
/// The background download of the optional files ("zel_www_zel" in their names) of the current resource
/// version: one file at a time from the end of the list, each checked, installed and recorded in
/// "zel_www_zel/downloadfilelist.json" so that it is not fetched again.
#include <string>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "framework/patch/FileListInfo.h"
#include "framework/patch/VersionConfig.h"
#include "platform/core/Component.h"
#include "platform/web/WebRequest.h"

namespace ZEL {

class BackUpdateManager : public Engine::Component {
public:
    void SetPersistentPath(std::string path) { m_PersistentPath = std::move(path); }
    void SetVersionConfig(PatchCommon::VersionConfig config) { m_ServerVersionConfig = std::move(config); }
    void SetBackLocalFileList(PatchCommon::FileListInfo list) { m_BackLocalFileListInfo = std::move(list); }
    void SetBackServerFileList(PatchCommon::FileListInfo list) { m_BackServerFileListInfo = std::move(list); }

    void Init();
    /// Fills `downList` with the server entries the own list does not hold with the same MD5 (case ignored).
    static void CheckDownInfo(const PatchCommon::FileListInfo& local, const PatchCommon::FileListInfo& server,
                              std::vector<PatchCommon::PatchFileInfo>& downList);
    /// The first call starts the queue; later calls do nothing.
    void StartDownload();
    void StartDownloadImp();
    void OnDownloadResult(const Engine::WebRequest& request);
    /// Records the entry and rewrites the own list; false when the list cannot be written.
    bool SaveFileListInfo(const PatchCommon::PatchFileInfo& fileInfo, const std::string& saveUrl);
    void Update() override;

    const std::vector<PatchCommon::PatchFileInfo>& Queue() const { return m_DownLoadFileList; }
    const PatchCommon::FileListInfo& Downloaded() const { return m_BackLocalFileListInfo; }

private:
    PatchCommon::FileListInfo m_BackLocalFileListInfo;
    PatchCommon::FileListInfo m_BackServerFileListInfo;
    PatchCommon::VersionConfig m_ServerVersionConfig;
    std::vector<PatchCommon::PatchFileInfo> m_DownLoadFileList;
    std::string m_PersistentPath;
    bool m_bStart = false;
    PatchCommon::PatchFileInfo m_FileInfo;
    std::string m_SaveUrl;
    std::string m_DownUrl;
    std::string m_VersionPath;
    std::string m_SaveFileListInfoUrl;
    float m_RetryAt = -1;  ///< game time of the next fetch after a failed request; -1 when none waits
};

}  // namespace ZEL

TM_HOTFIX_TYPE_NAME(ZEL::BackUpdateManager, "ZEL.BackUpdateManager");
