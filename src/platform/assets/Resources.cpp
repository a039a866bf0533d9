/*
 * Reads built-in files from one configured root folder. Every lookup passes through Resolve, which
 * checks the relative path and joins it to the root, and text and templates are built on
 * LoadBytes. SetRoot has to be called first: with an empty root nothing is found.
 */
#include "platform/assets/Resources.h"

#include <filesystem>

#include "platform/assets/Asset.h"
#include "platform/core/FileIO.h"
#include "platform/core/ObjectTemplate.h"

namespace Engine {

namespace {
std::string& RootFolder() {
    static std::string root;
    return root;
}

std::optional<std::filesystem::path> Resolve(std::string_view path) {
    const std::filesystem::path relative(path);
    if (relative.empty() || relative.is_absolute()) {
        return std::nullopt;
    }
    for (const auto& part : relative) {
        // Compares whole path components, so "config/../x" is refused while a file named "a..b" is
        // allowed.
        if (part == "..") {
            return std::nullopt;
        }
    }
    return std::filesystem::path(RootFolder()) / relative;
}
}  // namespace

void Resources::SetRoot(std::string folder) {
    RootFolder() = std::move(folder);
}
const std::string& Resources::Root() {
    return RootFolder();
}

std::optional<std::string> Resources::LoadBytes(std::string_view path) {
    const auto full = Resolve(path);
    // With an empty root the joined path would be relative to the working directory, so it is
    // treated as not found.
    if (!full || RootFolder().empty()) {
        return std::nullopt;
    }
    return ReadFileBytes(*full);
}

bool Resources::Exists(std::string_view path) {
    const auto full = Resolve(path);
    // Selects the overload that reports failure through the code instead of throwing; a failed
    // query then counts as false.
    std::error_code error;
    return full && !RootFolder().empty() && std::filesystem::is_regular_file(*full, error);
}

std::shared_ptr<TextAsset> Resources::LoadText(std::string_view path) {
    auto bytes = LoadBytes(path);
    if (!bytes) {
        return nullptr;
    }
    // The stem drops folder and extension: "config/t_tableBean.csv" is named "t_tableBean".
    return std::make_shared<TextAsset>(std::filesystem::path(path).stem().string(), std::move(*bytes));
}

std::shared_ptr<ObjectTemplate> Resources::LoadTemplate(std::string_view path) {
    auto bytes = LoadBytes(path);
    if (!bytes) {
        return nullptr;
    }
    return ObjectTemplate::Parse(std::filesystem::path(path).stem().string(), *bytes);
}

}  // namespace Engine
