#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/script/ModuleImage.h"
#include "framework/res/AssetbundleLoader.h"
#include "framework/res/BundleUris.h"
#include "platform/assets/BundleFormat.h"

namespace Script {

namespace {

/// Whether the file at the local path is a bundle that reads whole.
bool IsReadableBundle(const std::string& localPath) {
    std::ifstream file(localPath, std::ios::binary);
    if (!file)
        return false;
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::string error;
    return Engine::ReadBundleLayout(bytes, error).has_value();
}

}  // namespace

BundleText ReadEngineBundle(const std::string& path, const std::string& assetName) {
    BundleText result;
    // The pieces live in the UI tree ("codeconfig") and are read through it, so only a file inside the
    // tree's packaged or persistent folder is read; a piece's asset is named like its file.
    const std::optional<std::string> local = BundleKit::LocalPathOfUri(path);
    if (!local || std::filesystem::path(*local).stem().string() != assetName)
        return result;
    result.text = AssetbundleLoader::TreeBytes("codeconfig", path);
    // A bundle that reads but gives no text (no such asset, or outside the tree) loaded; a missing or corrupt
    // file did not.
    result.bundleLoaded = result.text.has_value() || IsReadableBundle(*local);
    return result;
}

}  // namespace Script
