/*
 * Resumes a download by taking the local file's size as the starting point of a range request,
 * then polls until the request has ended.
 */
#include "framework/net/DownLoadFile.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "framework/patch/PatchFileName.h"
#include "platform/web/WebRequest.h"

namespace ZEL {

namespace {
std::string& Site() {
    static std::string site;
    return site;
}
}  // namespace

void DownLoadFile::SetDownloadSite(std::string url) {
    Site() = std::move(url);
}

const std::string& DownLoadFile::DownloadSite() {
    return Site();
}

bool DownLoadFile::DeownloadFile(const std::string& strFileName, const std::string& file) {
    std::error_code error;
    const bool exists = std::filesystem::exists(strFileName, error);
    // A local file of 1000 bytes gives 1000, so the request skips bytes 0 to 999; a missing file
    // gives 0.
    const int64_t offset = exists ? static_cast<int64_t>(std::filesystem::file_size(strFileName, error)) : 0;
    // Append mode makes a missing file but never truncates an existing one. The temporary stream
    // closes before the request is sent.
    if (!std::ofstream(strFileName, std::ios::binary | std::ios::app)) {
        throw std::runtime_error("cannot open " + strFileName);
    }
    Engine::WebRequestOptions options;
    options.url = Site() + PatchCommon::PercentEncodePath(file);
    options.downloadPath = strFileName;
    options.rangeFrom = offset;
    const auto request = Engine::WebRequest::Send(std::move(options));
    while (!request->isDone()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return !request->failed();
}

}  // namespace ZEL
