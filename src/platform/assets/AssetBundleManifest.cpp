/*
 * Reads, writes and queries the JSON that lists bundles with their hashes and dependencies. Parse
 * refuses the whole text at the first fault, and looks for dependency loops only once the full
 * list is built. Queries find a bundle by a linear search on its name. A dependency without an
 * entry of its own is accepted and treated as needing nothing further. Write makes no such checks.
 */
#include "platform/assets/AssetBundleManifest.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/Debug.h"

namespace Engine {

std::shared_ptr<AssetBundleManifest> AssetBundleManifest::Parse(std::string name, std::string_view text) {
    // The last argument turns exceptions off: malformed JSON gives a discarded value, which the
    // check below catches.
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    auto refuse = [&name](const std::string& why) {
        Debug::LogError("Manifest \"" + name + "\" refused: " + why);
        return nullptr;
    };
    // The order of the tests matters: indexing a const JSON object by a missing key is undefined,
    // so contains has to come first.
    if (root.is_discarded() || !root.is_object() || !root.contains("bundles") ||
        !root["bundles"].is_array()) {
        return refuse("expected a JSON object with a \"bundles\" array");
    }
    std::vector<BundleInfo> bundles;
    for (const auto& entry : root["bundles"]) {
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) {
            return refuse("every bundle needs a \"name\" string");
        }
        BundleInfo info;
        info.name = entry["name"].get<std::string>();
        if (std::any_of(bundles.begin(), bundles.end(),
                        [&info](const BundleInfo& listed) { return listed.name == info.name; })) {
            return refuse("bundle \"" + info.name + "\" is listed twice");
        }
        // An absent hash is accepted and leaves the default one; a present hash must be a string
        // that Hash128::Parse can read.
        if (entry.contains("hash")) {
            const auto hash =
                entry["hash"].is_string() ? Hash128::Parse(entry["hash"].get<std::string>()) : std::nullopt;
            if (!hash) {
                return refuse("bundle \"" + info.name + "\" has a malformed hash");
            }
            info.hash = *hash;
        }
        if (entry.contains("dependencies")) {
            if (!entry["dependencies"].is_array()) {
                return refuse("bundle \"" + info.name + "\": \"dependencies\" must be an array");
            }
            for (const auto& dependency : entry["dependencies"]) {
                if (!dependency.is_string()) {
                    return refuse("bundle \"" + info.name + "\": dependencies must be names");
                }
                info.dependencies.push_back(dependency.get<std::string>());
            }
        }
        bundles.push_back(std::move(info));
    }
    // The name is copied, not moved, because refuse still reads it if a loop is found below.
    auto manifest = std::make_shared<AssetBundleManifest>(name, std::move(bundles));
    // A bundle that needs itself could never finish loading: each would wait for the other.
    for (const auto& bundle : manifest->m_Bundles) {
        if (manifest->DependsOnItself(bundle.name)) {
            return refuse("bundle \"" + bundle.name + "\" depends on itself through its dependencies");
        }
    }
    return manifest;
}

std::string AssetBundleManifest::Write(const std::vector<BundleInfo>& bundles) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& bundle : bundles) {
        list.push_back(
            {{"name", bundle.name}, {"hash", bundle.hash.ToString()}, {"dependencies", bundle.dependencies}});
    }
    // Indents by one space. The dump throws if a name is not valid UTF-8.
    return nlohmann::json{{"bundles", list}}.dump(1);
}

const AssetBundleManifest::BundleInfo* AssetBundleManifest::Find(std::string_view bundle) const {
    const auto found = std::find_if(m_Bundles.begin(), m_Bundles.end(),
                                    [bundle](const BundleInfo& info) { return info.name == bundle; });
    return found == m_Bundles.end() ? nullptr : &*found;
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
    std::vector<std::string> names;
    for (const auto& info : m_Bundles) {
        names.push_back(info.name);
    }
    return names;
}

std::vector<std::string> AssetBundleManifest::GetDirectDependencies(std::string_view bundle) const {
    const BundleInfo* info = Find(bundle);
    return info != nullptr ? info->dependencies : std::vector<std::string>{};
}

std::vector<std::string> AssetBundleManifest::GetAllDependencies(std::string_view bundle) const {
    std::vector<std::string> all;
    std::vector<std::string> pending = GetDirectDependencies(bundle);
    // Pending is a stack popped from its back, so names go on in reverse. If A needs B and C, and
    // B needs D, the stack holds C, B and then C, D, and the result is B, D, C.
    std::reverse(pending.begin(), pending.end());
    while (!pending.empty()) {
        std::string next = std::move(pending.back());
        pending.pop_back();
        if (next == bundle || std::find(all.begin(), all.end(), next) != all.end()) {
            continue;  // cycles and repeats are listed once
        }
        // Looked up before next is moved from, as the search needs its text.
        auto below = GetDirectDependencies(next);
        all.push_back(std::move(next));
        pending.insert(pending.end(), below.rbegin(), below.rend());
    }
    return all;
}

// Walks down from the bundle until it meets its own name. Order does not affect a yes or no, so
// nothing is reversed here. The seen list ends the walk when a loop lies elsewhere: if A needs B,
// and B and C need each other, the answer is false for A and true for B.
bool AssetBundleManifest::DependsOnItself(std::string_view bundle) const {
    std::vector<std::string> seen;
    std::vector<std::string> pending = GetDirectDependencies(bundle);
    while (!pending.empty()) {
        std::string next = std::move(pending.back());
        pending.pop_back();
        if (next == bundle) {
            return true;
        }
        if (std::find(seen.begin(), seen.end(), next) != seen.end()) {
            continue;
        }
        auto below = GetDirectDependencies(next);
        seen.push_back(std::move(next));
        pending.insert(pending.end(), below.begin(), below.end());
    }
    return false;
}

Hash128 AssetBundleManifest::GetAssetBundleHash(std::string_view bundle) const {
    const BundleInfo* info = Find(bundle);
    // A listed bundle that had no hash in the JSON gives the same default value as an unknown
    // name.
    return info != nullptr ? info->hash : Hash128{};
}

}  // namespace Engine
