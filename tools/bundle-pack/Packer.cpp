#include "Packer.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "platform/assets/AssetBundleManifest.h"
#include "platform/core/ObjectBuilder.h"

namespace BundlePack {

namespace {
bool ReadFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    bytes = buffer.str();
    return !in.bad();
}

/// Templates and scenes are checked here, so a faulty description fails the build, not the game.
bool CheckDescription(const EntrySpec& entry, const std::string& bytes, std::string& error) {
    if (entry.kind != Engine::BundleEntryKind::Template && entry.kind != Engine::BundleEntryKind::Scene) {
        return true;
    }
    const nlohmann::json description = nlohmann::json::parse(bytes, nullptr, false);
    if (description.is_discarded()) {
        error = entry.path + ": not valid JSON";
        return false;
    }
    const std::string fault = entry.kind == Engine::BundleEntryKind::Scene
                                  ? Engine::ObjectBuilder::CheckScene(description)
                                  : Engine::ObjectBuilder::CheckObject(description);
    if (!fault.empty()) {
        error = entry.path + ": " + fault;
        return false;
    }
    return true;
}

bool WriteAtomically(const std::string& output, const std::string& bytes, std::string& error) {
    const std::filesystem::path target(output);
    std::error_code code;
    if (target.has_parent_path()) {
        std::filesystem::create_directories(target.parent_path(), code);
    }
    const std::filesystem::path temporary = target.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << bytes;
        out.flush();
        if (!out) {
            error = "cannot write " + temporary.string();
            std::filesystem::remove(temporary, code);
            return false;
        }
    }
    std::filesystem::rename(temporary, target, code);
    if (code) {
        error = "cannot replace " + target.string() + ": " + code.message();
        std::filesystem::remove(temporary, code);
        return false;
    }
    return true;
}

bool BuildEntries(const PackOptions& options, std::string& bundle, std::string& error) {
    std::vector<Engine::BundleInput> inputs;
    std::set<std::string> names;
    for (const auto& entry : options.entries) {
        if (!names.insert(entry.name).second) {
            error = "entry name \"" + entry.name + "\" given twice";
            return false;
        }
        Engine::BundleInput input{entry.kind, entry.name, {}};
        if (!ReadFile(entry.path, input.bytes)) {
            error = "cannot read " + entry.path;
            return false;
        }
        if (!CheckDescription(entry, input.bytes, error)) {
            return false;
        }
        inputs.push_back(std::move(input));
    }
    bundle = Engine::WriteBundle(options.name, inputs);
    return true;
}

bool BuildManifest(const PackOptions& options, std::string& bundle, std::string& error) {
    std::vector<Engine::AssetBundleManifest::BundleInfo> infos;
    for (const auto& listed : options.bundles) {
        std::string bytes;
        const std::string path = (std::filesystem::path(options.root) / listed.bundle).string();
        if (!ReadFile(path, bytes)) {
            error = "cannot read bundle " + path;
            return false;
        }
        infos.push_back({listed.bundle, Engine::Hash128::Compute(bytes), listed.dependencies});
    }
    bundle = Engine::WriteBundle(options.name,
                                 {{Engine::BundleEntryKind::Manifest, std::string(Engine::ManifestEntryName),
                                   Engine::AssetBundleManifest::Write(infos)}});
    return true;
}
}  // namespace

bool Pack(const PackOptions& options, std::string& error) {
    std::string bundle;
    const bool built =
        options.manifest ? BuildManifest(options, bundle, error) : BuildEntries(options, bundle, error);
    return built && WriteAtomically(options.output, bundle, error);
}

}  // namespace BundlePack
