#pragma once
/// A resumable download of one file from the download site. It blocks the calling thread until the
/// transfer ends, so it is for worker threads only; the main thread uses EngineWebReqManager.
#include <string>

#include "app/hotfix/HotFixTypeName.h"

namespace ZEL {

class DownLoadFile {
public:
    /// The download site's address, ending in "download/"; a setting, empty until set.
    static void SetDownloadSite(std::string url);
    static const std::string& DownloadSite();

    /// Downloads the remote `file` into the local file `strFileName`, asking only for the bytes after those
    /// already there. True when the body arrived whole; false keeps what was written, so a later call
    /// resumes. Throws std::runtime_error when the local file cannot be opened or made.
    bool DeownloadFile(const std::string& strFileName, const std::string& file);
};

}  // namespace ZEL

TM_HOTFIX_TYPE_NAME(ZEL::DownLoadFile, "ZEL.DownLoadFile");
