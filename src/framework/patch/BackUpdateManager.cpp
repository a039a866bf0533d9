/*
 * Downloads patch files one after another in the background. Init compares the server's file list
 * with the local one to build a queue; StartDownload starts on it, and OnDownloadResult moves on
 * to the next entry, either directly or, after a failed download, through the delay that Update
 * watches. m_FileInfo, m_SaveUrl and m_DownUrl describe the single download in progress, so two
 * must not overlap.
 */
#include "framework/patch/BackUpdateManager.h"

#include <filesystem>

#include "framework/net/EngineWebReqManager.h"
#include "framework/patch/PatchFileName.h"
#include "framework/patch/PatchStorage.h"
#include "framework/res/CoreTool.h"
#include "platform/core/Debug.h"
#include "platform/time/Time.h"

namespace ZEL {

namespace fs = std::filesystem;

namespace {
constexpr float RetryDelaySeconds = 2.0f;
}

void BackUpdateManager::Init() {
    m_VersionPath =
        m_ServerVersionConfig.m_PatchUrl + "/" + std::to_string(m_ServerVersionConfig.m_ResVersion);
    // No separator is added after m_PersistentPath, so it has to end with one.
    m_SaveFileListInfoUrl =
        m_PersistentPath + CoreTool::GetBackDownloadFlag() + "/" + CoreTool::GetBackDownloadFileName();
    CheckDownInfo(m_BackLocalFileListInfo, m_BackServerFileListInfo, m_DownLoadFileList);
}

void BackUpdateManager::CheckDownInfo(const PatchCommon::FileListInfo& local,
                                      const PatchCommon::FileListInfo& server,
                                      std::vector<PatchCommon::PatchFileInfo>& downList) {
    downList.clear();
    for (const PatchCommon::PatchFileInfo& entry : server.GetFileList()) {
        // A file is wanted when it is unknown locally or its MD5 differs. Entries that only the
        // local list has are ignored.
        const PatchCommon::PatchFileInfo* held = local.Find(entry.m_FileName);
        if (!held || !PatchCommon::SameMd5(held->m_FileMd5, entry.m_FileMd5)) {
            downList.push_back(entry);
        }
    }
}

void BackUpdateManager::StartDownload() {
    if (m_bStart) {
        return;
    }
    m_bStart = true;
    StartDownloadImp();
}

void BackUpdateManager::StartDownloadImp() {
    if (auto refused = PatchCommon::CheckPersistentFolder(m_PersistentPath)) {
        Engine::Debug::LogError(*refused);
        return;
    }
    while (!m_DownLoadFileList.empty()) {
        // Taken from the back, so the server's last differing file comes first.
        m_FileInfo = m_DownLoadFileList.back();
        m_DownLoadFileList.pop_back();
        if (!PatchCommon::IsSafePatchFileName(m_FileInfo.m_FileName)) {
            Engine::Debug::LogError("后台下载失败：unsafe file name " + m_FileInfo.m_FileName);
            continue;
        }
        m_SaveUrl = m_PersistentPath + m_FileInfo.m_FileName;
        std::error_code error;
        if (fs::exists(m_SaveUrl, error)) {
            continue;
        }
        m_DownUrl = m_VersionPath + "/" + PatchCommon::PercentEncodePath(m_FileInfo.m_FileName);
        fs::create_directories(fs::path(m_SaveUrl).parent_path(), error);
        // The callback may run after this manager is gone; the weak reference then yields null and
        // the result is dropped.
        Engine::WeakRef<BackUpdateManager> self(this);
        // Written under a "_temp" name so that the download reaches m_SaveUrl only after the check
        // in OnDownloadResult.
        EngineWebReqManager::GetInstance()->DownloadFile(
            m_DownUrl, m_SaveUrl + "_temp",
            [self](const Engine::WebRequest& request) {
                if (BackUpdateManager* manager = self.Get()) {
                    manager->OnDownloadResult(request);
                }
            },
            m_FileInfo.m_FileSize);
        // Leaves the loop with one request running; its callback resumes the queue.
        return;
    }
    Engine::Debug::Log("后台下载完毕");
}

void BackUpdateManager::OnDownloadResult(const Engine::WebRequest& request) {
    const std::string temporary = m_SaveUrl + "_temp";
    std::optional<std::string> mismatch;
    if (request.failed()) {
        mismatch =
            request.error().empty() ? "status " + std::to_string(request.responseCode()) : request.error();
    } else if (PatchCommon::CheckFileMatches(temporary, m_FileInfo)) {
        mismatch = "";
    }
    std::error_code error;
    if (mismatch) {
        Engine::Debug::LogError("后台下载失败：" + *mismatch);
        fs::remove(temporary, error);
        m_RetryAt = Engine::Time::time() + RetryDelaySeconds;
        return;
    }
    fs::rename(temporary, m_SaveUrl, error);
    if (error) {
        Engine::Debug::LogError(error.message());
        fs::remove(temporary, error);
    } else {
        Engine::Debug::Log("静默下载完成：" + request.url() + " local:" + m_SaveUrl);
        // Recorded before StartDownloadImp below overwrites m_FileInfo and m_SaveUrl with the next
        // entry.
        SaveFileListInfo(m_FileInfo, m_SaveFileListInfoUrl);
    }
    StartDownloadImp();
}

bool BackUpdateManager::SaveFileListInfo(const PatchCommon::PatchFileInfo& fileInfo,
                                         const std::string& saveUrl) {
    // The entry stays in memory even if the write fails, so a later successful save includes it.
    m_BackLocalFileListInfo.Set(fileInfo);
    if (auto failure = PatchCommon::WriteFileAtomically(saveUrl, m_BackLocalFileListInfo.WriteFileList())) {
        Engine::Debug::LogError(*failure);
        return false;
    }
    return true;
}

void BackUpdateManager::Update() {
    if (m_RetryAt >= 0 && Engine::Time::time() >= m_RetryAt) {
        // A negative value means no wait is pending. It is reset before the call, so a new delay
        // set during it is not wiped out.
        m_RetryAt = -1;
        StartDownloadImp();
    }
}

}  // namespace ZEL
