/*
 * Drives the patcher as a state machine: packaged files are copied out if copying is on, the
 * version file and the file list are fetched from the server, and changed files are downloaded and
 * moved into place before the game starts. The steps hand one another their web request through
 * m_Request: one sends it, another polls it and takes the result. Failures end in the Error state,
 * whose dialog offers quitting or repairing. Downloads wait as "_temp" files until FinishPatch
 * moves them and then records the new version and list.
 */
#include "framework/patch/UpdateManager.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/event/RenderEvent.h"
#include "app/hotfix/HotFixSlot.h"
#include "app/util/CallPlatform.h"
#include "framework/patch/ClientVersionReceiver.h"
#include "framework/patch/PatchFileName.h"
#include "framework/patch/PatchStorage.h"
#include "framework/res/CoreTool.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/FileIO.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectBuilder.h"
#include "platform/time/Time.h"
#include "platform/web/Browser.h"

namespace ZEL {

namespace fs = std::filesystem;

namespace {
// ChangeState uses the numeric value of the state as the index, so a state added to or moved
// within UpdateState needs the same change here, or the log names the wrong one.
constexpr std::array<const char*, 20> StateNames = {"Start",
                                                    "CopyRes",
                                                    "CopyResingGetOne",
                                                    "CopyResingOneCopying",
                                                    "DownloadVersionFile",
                                                    "DownloadingAppVersionFile",
                                                    "CheckAppVersion",
                                                    "DownloadFileList",
                                                    "DownloadingFileList",
                                                    "CheckFileList",
                                                    "StartGame",
                                                    "WaitGame",
                                                    "Error",
                                                    "WaitExitGame",
                                                    "NewApp",
                                                    "StartLoadFile",
                                                    "LoadingFile",
                                                    "LoadedFile",
                                                    "FinishPatch",
                                                    "WaitDialog"};
constexpr int32_t MaxFailedAttempts = 5;
// Room to keep free on top of the files to copy, 100 x 1024 KB; PlanCopy adds it to their total.
constexpr int64_t DiskReserveKB = 102400;
constexpr std::string_view VersionFileName = "versionconfig.json";
constexpr const char* FileListFailure =
    "获取更新列表失败，请检查网络是否连通，如果网络畅通，请联系客服报告异常，谢谢您的支持！";
constexpr const char* FileListRefused = "更新列表被拒绝：列表中有不安全的文件名，请联系客服报告异常";
// Caps on what the patcher reads into memory: a version file is a few lines, a file list one line a file.
constexpr int64_t MaxVersionFileBytes = 64 * 1024;
constexpr int64_t MaxFileListBytes = 16 * 1024 * 1024;

bool Exists(const std::string& path) {
    std::error_code error;
    // This overload returns false on an error instead of throwing, so a path that cannot be
    // queried counts as missing.
    return fs::exists(path, error);
}

// Accepts a base with or without its closing slash: "patch" and "patch/" joined with "12" both
// give "patch/12".
std::string JoinUrl(const std::string& base, const std::string& part) {
    return base.ends_with('/') ? base + part : base + "/" + part;
}

// The flag may stand anywhere in the name, in a folder part as well as in the file part.
bool IsOptional(const std::string& name) {
    return name.find(CoreTool::GetBackDownloadFlag()) != std::string::npos;
}
}  // namespace

// Copies, text requests and downloads all pass through here and so share one stall timeout; a
// value set by the caller is overwritten.
std::shared_ptr<Engine::WebRequest> UpdateManager::Request(Engine::WebRequestOptions options) {
    options.stallTimeoutMs = m_StallTimeoutMs;
    return Engine::WebRequest::Send(std::move(options));
}

std::shared_ptr<Engine::WebRequest> UpdateManager::RequestText(const std::string& url, int64_t maxBytes) {
    Engine::WebRequestOptions options;
    options.url = url;
    options.maxBytes = maxBytes;
    return Request(std::move(options));
}

// A field absent from the JSON leaves its member as it was, so defaults survive a partial
// description. A copy list that is present replaces the old one as a whole.
void UpdateManager::Deserialize(const nlohmann::json& fields) {
    auto reference = [&](const char* key, Engine::WeakRef<Engine::GameObject>& target) {
        if (auto it = fields.find(key); it != fields.end()) {
            target = Engine::ObjectBuilder::ResolveReference(*it);
        }
    };
    reference("m_GameMain", m_GameMain);
    reference("m_UpdatePrefab", m_UpdatePrefab);
    reference("m_EventSystem", m_EventSystem);
    m_OpenCopy = fields.value("m_OpenCopy", m_OpenCopy);
    m_OpenUpdate = fields.value("m_OpenUpdate", m_OpenUpdate);
    m_DelayGame = fields.value("m_DelayGame", m_DelayGame);
    if (auto it = fields.find("m_CopyDatas"); it != fields.end()) {
        m_CopyDatas.clear();
        for (const auto& entry : *it) {
            // The size is in KB, the unit in which PlanCopy sums it and compares it with the free
            // disk space.
            m_CopyDatas.push_back(
                {entry.value("fileName", std::string()), entry.value("fileSize", int64_t{0})});
        }
    }
}

void UpdateManager::Start() {
    m_UpdateStartTime = Engine::Time::realtimeSinceStartup();
    Engine::Debug::Log("UpdateManager start time:" + std::to_string(m_UpdateStartTime));
    Engine::Debug::Log(">>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>执行startapp场景开始");
    // A named server matters only with updating on, and ReadLocalVersions then needs the local
    // version file that the copy steps write, so both switches are forced.
    if (!m_ServerOverride.empty()) {
        m_OpenCopy = true;
        m_OpenUpdate = true;
        Engine::Debug::Log("patch server named at start-up: " + m_ServerOverride);
    }
    const auto platform = Engine::Application::Platform();
    if (platform == Engine::RuntimePlatform::Android || platform == Engine::RuntimePlatform::IPhonePlayer) {
        m_OpenCopy = true;
        Engine::Debug::Log("移动平台强制开启复制资源到临时目录");
    }
    // File names are appended to this path without a separator, so it has to end with one.
    m_PersistentPath = CoreTool::GetPersistentPath();
    m_LocalFileListPath = m_PersistentPath + "local_filelist.json";
    m_LocalVersionConfigPath = m_PersistentPath + "local_versionconfig.json";
    Engine::Debug::Log("初始化m_LocalFileListPath：" + m_LocalFileListPath);
    Engine::Debug::Log("初始化m_LocalVersionConfigPath：" + m_LocalVersionConfigPath);
    m_Lan.Init();
    SetUpWindow();
    ChangeState(UpdateState::Start);
    // Everything below writes and may wipe the persistent folder: never a relative or empty one.
    if (auto refused = PatchCommon::CheckPersistentFolder(m_PersistentPath)) {
        Engine::Debug::LogError(*refused);
        // Replaces the Start state set above, so the first Update opens the error dialog instead
        // of planning a copy.
        m_UpdateState = UpdateState::Error;
    }
}

// Each call runs the step of the current state only; the state it sets is handled by the next
// call. States that wait for a request come back here until it is done.
void UpdateManager::Update() {
    TM_HOTFIX_SLOT(ZEL::UpdateManager, Update, this);
    switch (m_UpdateState) {
        case UpdateState::Start:
            ChangeState(UpdateState::CopyRes);
            break;
        case UpdateState::CopyRes:
            PlanCopy();
            break;
        case UpdateState::CopyResingGetOne:
            StartNextCopy();
            break;
        case UpdateState::CopyResingOneCopying:
            FinishCopy();
            break;
        case UpdateState::DownloadVersionFile:
            ReadLocalVersions();
            break;
        case UpdateState::DownloadingAppVersionFile:
            WatchRequest("version file request failed: ", "获取版本信息失败，请检查网络是否连通",
                         UpdateState::CheckAppVersion);
            break;
        case UpdateState::CheckAppVersion:
            CheckAppVersion();
            break;
        case UpdateState::DownloadFileList:
            RequestFileList();
            break;
        case UpdateState::DownloadingFileList:
            WatchRequest("极有可能是因为更新cdn上面没有刷新或者压根就没有指定路径的文件:", FileListFailure,
                         UpdateState::CheckFileList);
            break;
        case UpdateState::CheckFileList:
            CheckFileList();
            break;
        case UpdateState::StartGame:
            StartHandOver();
            break;
        case UpdateState::WaitGame:
            if (Engine::Time::time() >= m_HandOverAt) {
                HandOver();
            }
            break;
        case UpdateState::WaitExitGame:
        case UpdateState::WaitDialog:
            break;
        case UpdateState::Error:
            // The state changes before the dialog opens, so the next Update does not raise the
            // notice and open a second dialog. WaitExitGame does nothing by itself; only the
            // dialog's answer leads on.
            m_UpdateState = UpdateState::WaitExitGame;
            NoticeFailure();
            ShowDialog("错误", "无法进入游戏，请确认网络连接正常，建议重启游戏或者尝试修复",
                       DialogType::OkCancel, {"退出游戏", "我要修复"}, [this](DialogResult result) {
                           if (result == DialogResult::Ok) {
                               Engine::Application::Quit();
                           } else {
                               Repair(UpdateState::Error);
                           }
                       });
            break;
        case UpdateState::NewApp:
            m_UpdateState = UpdateState::WaitExitGame;
            NoticeFailure();
            ShowDialog("新版本", "发现游戏有新版本，请点击确定下载", DialogType::Ok, {"点击前往"},
                       [this](DialogResult) {
                           const std::string& url = m_ServerVersionConfig->m_AppDownloadUrl;
                           // The address comes from the downloaded version file, so only an https
                           // page is opened and others are just logged. The comparison respects
                           // letter case. The state remains WaitExitGame after the click.
                           if (url.starts_with("https://")) {
                               Engine::Browser::OpenURL(url);
                           } else {
                               Engine::Debug::LogError("the new-app page is not an https address: " + url);
                           }
                       });
            break;
        case UpdateState::StartLoadFile:
            StartLoadFile();
            break;
        case UpdateState::LoadingFile:
            WatchDownload();
            break;
        case UpdateState::LoadedFile:
            LoadedFile();
            break;
        case UpdateState::FinishPatch:
            FinishPatch();
            break;
    }
}

// App version 3 with resource version 25 gives 30025. The two parts stay distinct only while the
// resource version is below 10000.
void UpdateManager::SetClientVersion(int32_t appVersion, int32_t resVersion) {
    m_ClientVersion = appVersion * 10000 + resVersion;
}

// Logs the new state as well; steps that assign m_UpdateState directly leave no such line in the
// log.
void UpdateManager::ChangeState(UpdateState state) {
    m_UpdateState = state;
    Engine::Debug::Log(std::string("改变UpdateState") + StateNames[static_cast<size_t>(state)]);
}

// Raised by the Error and NewApp states just ahead of their dialogs. The text sent is built from
// m_LastInfo, not from the words of the dialog.
void UpdateManager::NoticeFailure() {
    GameDll::GRenderEvent->OnCallFunction.Raise(UpdateFailedNotice, Text(m_LastInfo, m_LastInfoParam));
}

// Opens no dialog itself: the next Update finds the Error state and does so. Callers must return
// afterwards without setting another state.
void UpdateManager::Fail(const std::string& info) {
    SetInfo(info);
    m_UpdateState = UpdateState::Error;
}

void UpdateManager::PlanCopy() {
    if (m_CopyDatas.empty()) {
        Engine::Debug::LogError("m_CopyDatas == null || m_CopyDatas.Length == 0");
        ChangeState(UpdateState::Error);
        return;
    }
    if (!m_OpenCopy) {
        Engine::Debug::Log("没有开启m_OpenCopy，尝试直接进入更新资源UpdateState.DownloadVersionFile");
        ChangeState(UpdateState::DownloadVersionFile);
        return;
    }
    // Counters and queue start afresh because this step runs again after FinishCopy has wiped the
    // folder.
    m_CopyFileCount = static_cast<int32_t>(m_CopyDatas.size());
    m_CopiedFileCount = 0;
    m_CopyQueue.clear();
    int64_t totalKB = 0;
    bool versionFileSeen = false;
    for (const CopyData& data : m_CopyDatas) {
        m_CopyQueue.push_back(data.fileName);
        totalKB += data.fileSize;
        Engine::Debug::Log("需要拷贝：" + data.fileName);
        // The version file belongs at the front of the list: its copy decides whether the
        // persistent folder is wiped, and anything copied before it would be lost and copied
        // again. An error is logged for each entry that precedes it.
        versionFileSeen = versionFileSeen || data.fileName.find(VersionFileName) != std::string::npos;
        if (!versionFileSeen) {
            Engine::Debug::LogError("复制资源第一个文件不是versionconfig.json，请务必检查");
        }
    }
    // Judged by the summed sizes, not by the number of entries: a list whose sizes are all 0 skips
    // copying.
    if (totalKB <= 0) {
        Engine::Debug::Log("没有需要拷贝的资源");
        ChangeState(UpdateState::DownloadVersionFile);
        return;
    }
    Engine::Debug::Log("当前有需要拷贝的资源，大小总共：" + std::to_string(totalKB) + " KB");
    int64_t freeKB = 0;
    const std::string answer = CallPlatform::callFunc("DiskSize", std::nullopt);
    if (std::sscanf(answer.c_str(), "%ld", &freeKB) != 1) {
        // An answer that does not begin with a number counts as no free space.
        freeKB = 0;
    }
    if (freeKB < 0) {
        Engine::Debug::LogError("检测disk大小失败：" + std::to_string(freeKB) + " KB");
    } else {
        Engine::Debug::Log("disk free:" + std::to_string(freeKB) + " KB");
    }
    // With 5000 KB to copy and 100000 KB free, the need is 107400 KB and the text names 7400 KB as
    // lacking.
    if (freeKB < totalKB + DiskReserveKB) {
        SetInfo("当前磁盘空间不足，缺少{0}KB，请适当释放空间后进行游戏",
                {std::to_string(totalKB + DiskReserveKB - freeKB)});
    }
    ChangeState(UpdateState::CopyResingGetOne);
}

// Starts at most one request per call. Files already in place need none, so the loop passes over
// them in the same call and counts them as copied.
void UpdateManager::StartNextCopy() {
    while (!m_CopyQueue.empty()) {
        const std::string name = m_CopyQueue.front();
        m_CopyQueue.pop_front();
        // Encoded, so a folder or file name with blanks or '#' still makes a valid address.
        const std::string source =
            CoreTool::GetWWWDataPathHeader().value_or("") +
            PatchCommon::PercentEncodePath(CoreTool::GetDataPath().value_or("") + name);
        m_CopyTarget = m_PersistentPath + name;
        Engine::Debug::Log("StartCopyResource:>>>>downPath is:" + source +
                           " persistentPath is:" + m_CopyTarget);
        // The version file is requested even if its target exists, since FinishCopy needs the
        // packaged version for its comparison. Other existing files are kept; after a change of
        // app version the wipe has removed them.
        if (Exists(m_CopyTarget) && name.find(VersionFileName) == std::string::npos) {
            Engine::Debug::LogWarning("文件已经存在" + m_CopyTarget);
            ++m_CopiedFileCount;
            SetInfo("拷贝资源：{0}",
                    {std::to_string(m_CopiedFileCount) + "/" + std::to_string(m_CopyFileCount)});
            continue;
        }
        Engine::WebRequestOptions options;
        options.url = source;
        m_Request = Request(std::move(options));
        ChangeState(UpdateState::CopyResingOneCopying);
        return;
    }
    SetInfo("拷贝资源：完毕");
    ChangeState(UpdateState::DownloadVersionFile);
}

void UpdateManager::FinishCopy() {
    if (!m_Request) {
        ++m_CopiedFileCount;
        Engine::Debug::LogError("m_WWW is null");
        ChangeState(UpdateState::CopyResingGetOne);
        return;
    }
    if (!m_Request->isDone()) {
        return;
    }
    // Taking the request out of m_Request leaves the member empty, so no later step can mistake
    // this finished request for its own.
    const std::shared_ptr<Engine::WebRequest> request = std::move(m_Request);
    if (request->failed()) {
        Engine::Debug::LogError(request->error().empty() ? "copy failed: " + request->url()
                                                         : request->error());
        ++m_CopiedFileCount;
        ChangeState(UpdateState::Error);
        return;
    }
    Engine::Debug::Log("www is success");
    Engine::Debug::Log("persistentPath is:" + m_CopyTarget);
    std::string target = m_CopyTarget;
    if (fs::path(m_CopyTarget).filename() == VersionFileName) {
        // A local version file means that an earlier run has filled the folder. Its app version
        // decides whether that content still belongs to the installed package.
        if (Exists(m_LocalVersionConfigPath)) {
            PatchCommon::VersionConfig packaged;
            PatchCommon::VersionConfig local;
            auto failure = packaged.Read(request->text());
            if (!failure) {
                failure = local.ReadFile(m_LocalVersionConfigPath);
            }
            if (failure) {
                Engine::Debug::LogError("读取版本信息文件错误：" + *failure);
                ChangeState(UpdateState::Error);
                return;
            }
            // With the same app version the local file stays untouched: it may hold a higher
            // resource version, recorded by FinishPatch, and overwriting it would make the patcher
            // fetch those files again.
            if (packaged.m_AppVersion == local.m_AppVersion) {
                Engine::Debug::Log("已经存在VersionConfig文件无需复制");
                ++m_CopiedFileCount;
                ChangeState(UpdateState::CopyResingGetOne);
                return;
            }
            // Any difference in app version, up or down, discards the whole folder, including
            // patched files and the local file list.
            if (auto wiped = PatchCommon::WipeFolder(m_PersistentPath)) {
                Engine::Debug::LogError(*wiped);
                ChangeState(UpdateState::Error);
                return;
            }
            Engine::Debug::Log("检测到版本不一致，删除本地资源");
            // Goes back to planning, not to the next file, because the wipe also removed files the
            // queue has already passed. On the second pass no local version file exists, so the
            // packaged one is simply stored.
            ChangeState(UpdateState::CopyRes);
            return;
        }
        // Stored under the local name, the one ReadLocalVersions reads and FinishPatch rewrites.
        target = m_LocalVersionConfigPath;
    }
    if (auto failure = PatchCommon::WriteFileAtomically(target, request->text())) {
        Engine::Debug::LogError(*failure);
        ChangeState(UpdateState::Error);
        return;
    }
    Engine::Debug::Log("File.WriteAllBytes ok");
    ++m_CopiedFileCount;
    SetInfo("拷贝资源：{0}", {std::to_string(m_CopiedFileCount) + "/" + std::to_string(m_CopyFileCount)});
    ChangeState(UpdateState::CopyResingGetOne);
}

void UpdateManager::ReadLocalVersions() {
    if (!m_OpenUpdate) {
        Engine::Debug::Log("开发版非热更模式，不需要更新操作,进入游戏中...");
        SetInfo("开发版非热更模式，不需要更新操作,进入游戏中...");
        SetProgress(1);
        // With updating off, neither version file is read and no server is asked.
        ChangeState(UpdateState::StartGame);
        return;
    }
    // The packaged file is local: read from the built-in folder directly, no network involved.
    const std::string packagedPath = CoreTool::GetDataPath().value_or("") + std::string(VersionFileName);
    PatchCommon::VersionConfig packaged;
    std::optional<std::string> failure = packaged.ReadFile(packagedPath);
    if (!failure) {
        // Both files are required: the packaged one tells which app is installed, the local one
        // which resources it has and where to ask for newer ones.
        failure = m_LocalVersionConfig.ReadFile(m_LocalVersionConfigPath);
    }
    if (failure) {
        Engine::Debug::LogError("读取版本信息文件错误：" + *failure);
        ChangeState(UpdateState::Error);
        return;
    }
    if (m_LocalVersionConfig.m_AppVersion < packaged.m_AppVersion) {
        Engine::Debug::Log("包内版本比外面的大");
        if (auto written = PatchCommon::WriteFileAtomically(m_LocalVersionConfigPath, packaged.Write())) {
            // Only logged, since the app version in memory is set below whether or not the write
            // succeeds.
            Engine::Debug::LogError(*written);
        }
    }
    // From here on the installed package alone decides the app version that is compared with the
    // server's.
    m_LocalVersionConfig.m_AppVersion = packaged.m_AppVersion;
    Engine::Debug::Log("LocalVersionConfigPath:" + m_LocalVersionConfigPath);
    if (!m_ServerOverride.empty()) {
        // Changes the address in memory only; the local version file has already been written if
        // it needed to be.
        m_LocalVersionConfig.m_ServerConfigUrl = m_ServerOverride;
    }
    m_Request = RequestText(m_LocalVersionConfig.m_ServerConfigUrl, MaxVersionFileBytes);
    ChangeState(UpdateState::DownloadingAppVersionFile);
    SetInfo("检查版本信息...");
}

// Polls the request for the version file and for the file list. A failed request is dropped here
// and ends in the Error state with the given text; there is no retry.
void UpdateManager::WatchRequest(const std::string& failureLog, const std::string& failureInfo,
                                 UpdateState next) {
    if (!m_Request) {
        Fail("内部错误，请联系开发商解决");
    } else if (m_Request->isDone()) {
        if (m_Request->failed()) {
            Engine::Debug::LogError(failureLog + m_Request->url() + " " + m_Request->error());
            m_Request.reset();
            Fail(failureInfo);
        } else {
            // The finished request stays in m_Request because the next state reads its text.
            m_UpdateState = next;
        }
    }
}

void UpdateManager::CheckAppVersion() {
    if (!m_Request) {
        m_UpdateState = UpdateState::Error;
        return;
    }
    const std::shared_ptr<Engine::WebRequest> request = std::move(m_Request);
    PatchCommon::VersionConfig server;
    if (auto failure = server.Read(request->text())) {
        Engine::Debug::LogError("读取版本信息文件错误：" + *failure);
        Fail("获取版本信息失败，请检查网络是否连通");
        return;
    }
    // Kept for the later steps, which take the patch address and resource version from it and
    // finally write it as the local version file. NewApp, DownloadFileList and the steps after
    // them rely on its being set.
    m_ServerVersionConfig = server;
    if (server.m_AppVersion > m_LocalVersionConfig.m_AppVersion) {
        // A newer app rules out patching: its resources are not fetched, and the player is sent to
        // the download page.
        m_UpdateState = UpdateState::NewApp;
        SetInfo("发现新版本：{0}", {std::to_string(server.m_AppVersion)});
    } else if (server.m_AppVersion == m_LocalVersionConfig.m_AppVersion) {
        SetClientVersion(server.m_AppVersion, server.m_ResVersion);
        // Resource versions count only within the same app version. With 12 locally, a server at
        // 13 leads to the file list, while 12 or 11 starts the game with the files at hand.
        if (server.m_ResVersion > m_LocalVersionConfig.m_ResVersion) {
            m_UpdateState = UpdateState::DownloadFileList;
            SetProgress(0.2f);
        } else {
            m_UpdateState = UpdateState::StartGame;
            SetProgress(1);
        }
    } else {
        Engine::Debug::LogError("服务器AppVersion小于本地的， server：" +
                                std::to_string(server.m_AppVersion) +
                                " client:" + std::to_string(m_LocalVersionConfig.m_AppVersion));
        // A server behind the installed app offers nothing that fits it, so the game is not
        // started.
        m_UpdateState = UpdateState::Error;
    }
}

// Each resource version has its own folder on the server: version 13 is asked for
// "13/filelist.json" below the patch address, and StartLoadFile takes the files from the same
// folder.
void UpdateManager::RequestFileList() {
    const std::string url = JoinUrl(
        JoinUrl(m_ServerVersionConfig->m_PatchUrl, std::to_string(m_ServerVersionConfig->m_ResVersion)),
        "filelist.json");
    Engine::Debug::Log("FileListPath:" + url);
    m_Request = RequestText(url, MaxFileListBytes);
    m_UpdateState = UpdateState::DownloadingFileList;
    SetInfo("获取更新列表...");
}

// Compares the server's list with the local one by name and MD5 and queues what is new or changed.
// Files that only the local list names are left alone on disk.
void UpdateManager::CheckFileList() {
    const std::shared_ptr<Engine::WebRequest> request = std::move(m_Request);
    PatchCommon::FileListInfo server;
    if (!request || !server.ReadFileList(request->text())) {
        Fail(FileListFailure);
        return;
    }
    // These names are later appended to the persistent path and written to, so one bad name
    // refuses the whole list before any of it is stored or downloaded.
    if (auto unsafe = PatchCommon::FindUnsafeFileName(server)) {
        Engine::Debug::LogError("file list refused, unsafe file name: " + *unsafe);
        Fail(FileListRefused);
        return;
    }
    // Cleared first, so a missing local list counts as an empty one and the server's entries all
    // appear new. A list that exists but cannot be parsed stops the update instead.
    m_LocalFileListInfo = {};
    if (std::optional<std::string> localText = Engine::ReadFileBytes(m_LocalFileListPath)) {
        if (!m_LocalFileListInfo.ReadFileList(*localText)) {
            Fail(FileListFailure);
            return;
        }
    }
    // The full list is kept, including optional entries skipped below, because FinishPatch builds
    // the new local list from it.
    m_ServerFileListInfo = server;
    // Only the exact text "true" leaves the optional files out; with any other value they are
    // queued like the rest.
    const bool skipOptional = m_ServerVersionConfig->m_zel_www_zel == "true";
    m_DownLoadFileList.clear();
    for (const PatchCommon::PatchFileInfo& entry : server.GetFileList()) {
        if (skipOptional && IsOptional(entry.m_FileName)) {
            continue;
        }
        const PatchCommon::PatchFileInfo* local = m_LocalFileListInfo.Find(entry.m_FileName);
        if (!local || local->m_FileMd5 != entry.m_FileMd5) {
            m_DownLoadFileList.push_back(entry);
        }
    }
    if (m_DownLoadFileList.empty()) {
        Engine::Debug::LogError("没有发现需要更新的文件，请检查更新文件列表是否和之前一个版本的一样");
        // With nothing to download, FinishPatch still has to record the new resource version, or
        // each start would fetch the list again.
        m_UpdateState = UpdateState::FinishPatch;
        return;
    }
    m_DownLoadFileCount = static_cast<int32_t>(m_DownLoadFileList.size());
    m_DownLoadedFileCount = 0;
    // Counts failures in a row, not in total: WatchDownload sets it back to 0 after each good
    // file.
    m_LoadedErrorCount = 0;
    m_DownLoadFileAllSize = 0;
    for (const auto& entry : m_DownLoadFileList) {
        m_DownLoadFileAllSize += entry.m_FileSize;
    }
    char megabytes[64];
    // Bytes to megabytes of 1024 x 1024: 5242880 bytes read "5.0000".
    std::snprintf(megabytes, sizeof megabytes, "%.4f",
                  static_cast<double>(m_DownLoadFileAllSize) / 1048576.0);
    SetInfo("有文件需要更新,大约：{0}兆", {megabytes});
    SetProgress(0);
    // WaitDialog does nothing in Update, so no download begins until the player agrees. It is set
    // before the dialog opens, so that the state chosen by the answer is not overwritten.
    m_UpdateState = UpdateState::WaitDialog;
    ShowDialog("检测到资源更新", "发现游戏有资源更新，大约{0}兆，建议在WiFi下更新!", DialogType::OkCancel,
               {"更新", "退出游戏"},
               [this](DialogResult result) {
                   if (result == DialogResult::Ok) {
                       m_UpdateState = UpdateState::StartLoadFile;
                   } else {
                       Engine::Application::Quit();
                   }
               },
               {megabytes});
}

void UpdateManager::StartLoadFile() {
    // The count of finished files is also the index of the next one, so a repeated attempt comes
    // back to the same entry.
    if (m_DownLoadedFileCount >= m_DownLoadFileCount) {
        m_UpdateState = UpdateState::FinishPatch;
        SetInfo("资源更新完毕");
        return;
    }
    const PatchCommon::PatchFileInfo& entry = m_DownLoadFileList[static_cast<size_t>(m_DownLoadedFileCount)];
    m_DownloadPath = m_PersistentPath + entry.m_FileName;
    // For resource version 13, the name "ui/a b.png" is requested as "13/ui/a%20b.png". Only the
    // address is encoded; the path on disk keeps the plain name.
    m_DownloadUrl = JoinUrl(
        JoinUrl(m_ServerVersionConfig->m_PatchUrl, std::to_string(m_ServerVersionConfig->m_ResVersion)),
        PatchCommon::PercentEncodePath(entry.m_FileName));
    m_UpdateState = UpdateState::LoadingFile;
    SetInfo("更新中...{0}",
            {std::to_string(m_DownLoadedFileCount) + "/" + std::to_string(m_DownLoadFileCount)});
    std::error_code error;
    // The request writes straight to disk, so the entry's folder is made first. An error is not
    // reported here.
    fs::create_directories(fs::path(m_DownloadPath).parent_path(), error);
    // Into a temporary file, never more than the list's size; the set replaces the old files only when
    // every file has arrived whole (FinishPatch).
    Engine::WebRequestOptions options;
    options.url = m_DownloadUrl;
    options.downloadPath = m_DownloadPath + "_temp";
    options.maxBytes = entry.m_FileSize;
    m_Request = Request(std::move(options));
}

void UpdateManager::WatchDownload() {
    if (!m_Request) {
        Fail("更新资源失败，请检查网络或者重启游戏试试");
        return;
    }
    if (!m_Request->isDone()) {
        return;
    }
    const std::shared_ptr<Engine::WebRequest> request = std::move(m_Request);
    // Still the entry that StartLoadFile requested, because the index moves on only after a
    // successful check below.
    const PatchCommon::PatchFileInfo& entry = m_DownLoadFileList[static_cast<size_t>(m_DownLoadedFileCount)];
    std::optional<std::string> mismatch;
    if (request->failed()) {
        mismatch =
            request->error().empty() ? "status " + std::to_string(request->responseCode()) : request->error();
    } else {
        // A request that succeeded is not enough: the file must also have the size and MD5 of the
        // list, so a page or a stale copy sent in its place is caught.
        mismatch = PatchCommon::CheckFileMatches(m_DownloadPath + "_temp", entry);
    }
    if (mismatch) {
        Engine::Debug::LogError("download failed: " + m_DownloadUrl + " " + *mismatch);
        std::error_code error;
        // Removes what the failed attempt left, so the next one starts without it.
        fs::remove(m_DownloadPath + "_temp", error);
        // Tested before counting: the first four failures in a row find 0 to 3 and lead to another
        // attempt, the fifth finds 4 and ends in Error.
        const bool again = m_LoadedErrorCount < MaxFailedAttempts - 1;
        ++m_LoadedErrorCount;
        m_UpdateState = again ? UpdateState::StartLoadFile : UpdateState::Error;
        SetInfo("更新资源失败，请检查网络或者重启游戏试试");
        return;
    }
    m_LoadedErrorCount = 0;
    // Moves on to the next entry; LoadedFile and StartLoadFile both read the new count.
    ++m_DownLoadedFileCount;
    m_UpdateState = UpdateState::LoadedFile;
}

void UpdateManager::LoadedFile() {
    // Progress counts files, not bytes: 3 of 4 files give 0.75 whatever their sizes. The count is
    // at least 1 here, as an empty queue never reaches this state.
    SetProgress(static_cast<float>(m_DownLoadedFileCount) / static_cast<float>(m_DownLoadFileCount));
    m_UpdateState = UpdateState::StartLoadFile;
    Engine::Debug::Log("下载资源完成：" + m_DownloadUrl);
}

// Installs the downloaded set and then records it. The order matters: the version file is written
// only after the moves, so if one fails the local resource version stays behind the server's and
// the next version check still finds an update due.
void UpdateManager::FinishPatch() {
    for (const PatchCommon::PatchFileInfo& entry : m_DownLoadFileList) {
        const std::string path = m_PersistentPath + entry.m_FileName;
        std::error_code error;
        // Replaces the old file in one step. The size and MD5 of each temporary file were checked
        // when it arrived.
        fs::rename(path + "_temp", path, error);
        if (error) {
            Engine::Debug::LogError("cannot move " + path + "_temp: " + error.message());
            Fail("保存版本信息失败，请重启游戏试试");
            return;
        }
    }
    if (auto failure =
            PatchCommon::WriteFileAtomically(m_LocalVersionConfigPath, m_ServerVersionConfig->Write())) {
        Engine::Debug::LogError(*failure);
        Fail("保存版本信息失败，请重启游戏试试");
        return;
    }
    // Optional entries are recorded only once their file is there, so a later check never takes a missing
    // file for a current one.
    PatchCommon::FileListInfo saved;
    for (const PatchCommon::PatchFileInfo& entry : m_ServerFileListInfo->GetFileList()) {
        // Entries that are not optional need no look at the disk: they were either listed with the
        // same MD5 before or have just been moved into place.
        if (!IsOptional(entry.m_FileName) || Exists(m_PersistentPath + entry.m_FileName)) {
            saved.Add(entry);
        }
    }
    if (auto failure = PatchCommon::WriteFileAtomically(m_LocalFileListPath, saved.WriteFileList())) {
        Engine::Debug::LogError(*failure);
        Fail("保存版本信息失败，请重启游戏试试");
        return;
    }
    SetInfo("更新完毕，进入游戏");
    // Reached only when the moves and both writes have succeeded; each failure above returns
    // through Fail.
    m_UpdateState = UpdateState::StartGame;
}

}  // namespace ZEL
