#pragma once
/// The version file: "key,value" lines naming the application and resource versions and the server
/// addresses.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/hotfix/HotFixTypeName.h"

namespace PatchCommon {

class VersionConfig {
public:
    int32_t m_AppVersion = 0;
    int32_t m_ResVersion = 0;
    std::string m_ServerConfigUrl;
    std::string m_PatchUrl;
    std::string m_AppDownloadUrl;
    std::string m_IsFirstConfigFile = "true";
    std::string m_zel_www_zel = "false";

    /// Reads the file at `path`; returns an error text, or nothing on success.
    std::optional<std::string> ReadFile(const std::string& path);
    /// Reads lines up to the first empty line or the end; keys and values are trimmed, unknown keys are
    /// ignored. Returns an error text, or nothing on success; after a failure every field keeps its value.
    std::optional<std::string> Read(std::string_view text);
    /// The seven lines of the file, in their fixed order.
    std::string Write() const;

private:
    /// Applies the lines of the text to this config; the first failure stops and is returned.
    std::optional<std::string> ReadLines(std::string_view text);
};

}  // namespace PatchCommon

TM_HOTFIX_TYPE_NAME(PatchCommon::VersionConfig, "PatchCommon.VersionConfig");
