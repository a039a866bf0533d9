#pragma once
/// The bundle cache behind cached bundle requests: bundle bytes kept per bundle name and version (or
/// content hash), so a cached request for a version already held is served without reading its URI.
/// Kept in memory for the life of the process; only responses of a web transport are kept.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/assets/Hash128.h"

namespace Engine {

class BundleCache {
public:
    /// True when that version of the bundle name is held.
    static bool IsVersionCached(std::string_view bundleName, uint32_t version);
    /// True when the bundle name is held with that content hash.
    static bool IsHashCached(std::string_view bundleName, const Hash128& hash);
    /// The held bytes of a version or a hash; nothing when they are not held.
    static std::optional<std::string> FindVersion(std::string_view bundleName, uint32_t version);
    static std::optional<std::string> FindHash(std::string_view bundleName, const Hash128& hash);
    /// Keeps the bytes of a version or a hash of the bundle name, replacing what was held under that key.
    static void StoreVersion(std::string_view bundleName, uint32_t version, std::string bytes);
    static void StoreHash(std::string_view bundleName, const Hash128& hash, std::string bytes);
    /// Drops every held version and hash of the name except `version`.
    static void ClearOtherCachedVersions(std::string_view bundleName, uint32_t version);
    /// Drops everything held.
    static void ClearCache();
    /// Number of held entries (tests and diagnostics).
    static size_t EntryCount();
};

}  // namespace Engine
