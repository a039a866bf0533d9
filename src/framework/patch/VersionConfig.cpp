/*
 * Parses and writes a small comma-separated settings text. ReadFile loads the bytes and hands them
 * to Read, which lets ReadLines fill a copy and assigns it back only when the whole text was
 * accepted, so a caller sees either the old values or the complete new ones. Write produces the
 * same keys that ReadLines recognises, one per line, so a key added to one must be added to the
 * other.
 */
#include "framework/patch/VersionConfig.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "app/hotfix/HotFixSlot.h"
#include "framework/patch/LinesUntilEmpty.h"

namespace PatchCommon {

namespace {
std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Accepts the text only when from_chars consumes it entirely: "12" gives 12, while "12a", "+12"
// and 2147483648, one past the int32_t range, are refused. The target is assigned last, so it is
// untouched on failure.
bool ParseInt(std::string_view text, int32_t& value) {
    int32_t parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
        return false;
    }
    value = parsed;
    return true;
}
}  // namespace

std::optional<std::string> VersionConfig::ReadFile(const std::string& path) {
    TM_HOTFIX_SLOT(PatchCommon::VersionConfig, ReadFile, this, path);
    // Binary mode leaves the carriage return at the end of Windows-style lines; Trim strips it
    // later.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return "cannot open version file " + path;
    }
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad()) {
        return "cannot read version file " + path;
    }
    return Read(text.str());
}

std::optional<std::string> VersionConfig::Read(std::string_view text) {
    TM_HOTFIX_SLOT(PatchCommon::VersionConfig, Read, this, text);
    // A refused file must not leave half its values behind: read into a copy, keep it on success.
    VersionConfig parsed = *this;
    // The copy starts from the current fields, so a key absent from the text keeps its present
    // value.
    if (auto failure = parsed.ReadLines(text)) {
        return failure;
    }
    *this = std::move(parsed);
    return std::nullopt;
}

std::optional<std::string> VersionConfig::ReadLines(std::string_view text) {
    LinesUntilEmpty lines(text);
    while (const std::optional<std::string_view> read = lines.Next()) {
        const std::string_view line = *read;
        const size_t comma = line.find(',');
        if (comma == std::string_view::npos) {
            return "version file line without a comma: " + std::string(line);
        }
        const std::string_view key = Trim(line.substr(0, comma));
        const size_t next = line.find(',', comma + 1);
        // The value ends at a second comma, if there is one: "appversion, 7 ,x" yields "7" and the
        // rest is dropped.
        const std::string_view value = Trim(line.substr(
            comma + 1, next == std::string_view::npos ? std::string_view::npos : next - comma - 1));
        if (key == "appversion") {
            if (!ParseInt(value, m_AppVersion)) {
                return "读取AppVersion失败";
            }
        } else if (key == "resversion") {
            if (!ParseInt(value, m_ResVersion)) {
                return "读取ResVersion失败";
            }
        } else if (key == "serverconfig_url") {
            m_ServerConfigUrl = value;
        } else if (key == "patch_url") {
            m_PatchUrl = value;
        } else if (key == "appdownload_url") {
            m_AppDownloadUrl = value;
        } else if (key == "isfirstconfigfile") {
            m_IsFirstConfigFile = value;
        } else if (key == "zel_www_zel") {
            m_zel_www_zel = value;
        }
    }
    return std::nullopt;
}

std::string VersionConfig::Write() const {
    TM_HOTFIX_SLOT(PatchCommon::VersionConfig, Write, this);
    return "appversion," + std::to_string(m_AppVersion) + "\nresversion," + std::to_string(m_ResVersion) +
           "\nserverconfig_url," + m_ServerConfigUrl + "\npatch_url," + m_PatchUrl + "\nappdownload_url," +
           m_AppDownloadUrl + "\nisfirstconfigfile," + m_IsFirstConfigFile + "\nzel_www_zel," +
           m_zel_www_zel + "\n";
}

}  // namespace PatchCommon
