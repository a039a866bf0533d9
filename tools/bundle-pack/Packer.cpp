/*
 * Builds a whole bundle in memory, either from the listed files or as a manifest over finished
 * bundles, and then writes it in one call. Both builders stop at the first file they cannot read,
 * and leave `bundle` unassigned in that case. Descriptions are checked between reading and
 * packing, so a bad template or scene stops the run before any output exists.
 */
#include "Packer.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/assets/AssetBundleManifest.h"
#include "platform/core/FileIO.h"
#include "platform/core/ObjectBuilder.h"

namespace BundlePack {

namespace {
/// Templates and scenes are checked here, so a faulty description fails the build, not the game.
bool CheckDescription(const PackEntry& entry, const std::string& bytes, std::string& error) {
    if (entry.kind != Engine::BundleEntryKind::Template && entry.kind != Engine::BundleEntryKind::Scene) {
        return true;
    }
    // With exceptions switched off, bad JSON comes back as a discarded value, which is turned into
    // an error naming the file.
    const nlohmann::json description = nlohmann::json::parse(bytes, nullptr, false);
    if (description.is_discarded()) {
        error = entry.path + ": not valid JSON";
        return false;
    }
    // The checker answers with the fault as text; an empty string means the description passed.
    const std::string fault = entry.kind == Engine::BundleEntryKind::Scene
                                  ? Engine::ObjectBuilder::CheckScene(description)
                                  : Engine::ObjectBuilder::CheckObject(description);
    if (!fault.empty()) {
        error = entry.path + ": " + fault;
        return false;
    }
    return true;
}

bool BuildEntries(const PackOptions& options, std::string& bundle, std::string& error) {
    std::vector<Engine::BundleInput> inputs;
    std::set<std::string> names;
    for (const auto& entry : options.entries) {
        // Names are compared across kinds, so a text and a scene entry may not share one.
        if (!names.insert(entry.name).second) {
            error = "entry name \"" + entry.name + "\" given twice";
            return false;
        }
        auto bytes = Engine::ReadFileBytes(entry.path);
        if (!bytes) {
            error = "cannot read " + entry.path;
            return false;
        }
        // The bytes are moved into the input first, so the check below must read input.bytes and
        // not the emptied `bytes`.
        Engine::BundleInput input{entry.kind, entry.name, std::move(*bytes)};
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
        const std::string path = (std::filesystem::path(options.root) / listed.bundle).string();
        const auto bytes = Engine::ReadFileBytes(path);
        if (!bytes) {
            error = "cannot read bundle " + path;
            return false;
        }
        // The hash covers the bundle file's full contents, so the bundles must be built before
        // their manifest, and a rebuilt bundle needs a new one.
        infos.push_back({listed.bundle, Engine::Hash128::Compute(*bytes), listed.dependencies});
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
    // The && keeps a failed build from reaching the write.
    return built && Engine::WriteFileAtomically(options.output, bundle, error);
}

}  // namespace BundlePack
