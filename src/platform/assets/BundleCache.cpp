/*
 * Keeps downloaded bundle bytes in one process-wide vector, where an entry is keyed by bundle name
 * plus either a version or a hash. The public calls refuse a zero version or zero hash, then hand
 * the key to the shared helpers with its other half zeroed. A version entry and a hash entry of
 * the same name therefore never match each other's lookups.
 */
#include "platform/assets/BundleCache.h"

#include <algorithm>
#include <vector>

namespace Engine {

namespace {
struct Entry {
    std::string bundleName;
    uint32_t version = 0;  // 0 for an entry kept by hash
    Hash128 hash;          // all zero for an entry kept by version
    std::string bytes;
};

std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

// Linear scan over the three key parts. The pointer refers into the vector, so it must be used
// before anything is added or erased.
Entry* FindEntry(std::string_view bundleName, uint32_t version, const Hash128& hash) {
    for (auto& entry : Entries()) {
        if (entry.bundleName == bundleName && entry.version == version && entry.hash == hash) {
            return &entry;
        }
    }
    return nullptr;
}

// Overwrites in place when the key exists, which keeps every key unique and lets FindEntry stop at
// its first match.
void Store(std::string_view bundleName, uint32_t version, const Hash128& hash, std::string bytes) {
    if (Entry* entry = FindEntry(bundleName, version, hash)) {
        entry->bytes = std::move(bytes);
        return;
    }
    Entries().push_back(Entry{std::string(bundleName), version, hash, std::move(bytes)});
}

// Hands out a copy of the bytes, so the result outlives a later clear or overwrite.
std::optional<std::string> Find(std::string_view bundleName, uint32_t version, const Hash128& hash) {
    const Entry* entry = FindEntry(bundleName, version, hash);
    return entry ? std::optional<std::string>(entry->bytes) : std::nullopt;
}
}  // namespace

bool BundleCache::IsVersionCached(std::string_view bundleName, uint32_t version) {
    return version != 0 && FindEntry(bundleName, version, Hash128{}) != nullptr;
}

bool BundleCache::IsHashCached(std::string_view bundleName, const Hash128& hash) {
    return hash.isValid() && FindEntry(bundleName, 0, hash) != nullptr;
}

std::optional<std::string> BundleCache::FindVersion(std::string_view bundleName, uint32_t version) {
    return version == 0 ? std::nullopt : Find(bundleName, version, Hash128{});
}

std::optional<std::string> BundleCache::FindHash(std::string_view bundleName, const Hash128& hash) {
    return hash.isValid() ? Find(bundleName, 0, hash) : std::nullopt;
}

void BundleCache::StoreVersion(std::string_view bundleName, uint32_t version, std::string bytes) {
    if (version != 0) {
        Store(bundleName, version, Hash128{}, std::move(bytes));
    }
}

void BundleCache::StoreHash(std::string_view bundleName, const Hash128& hash, std::string bytes) {
    if (hash.isValid()) {
        Store(bundleName, 0, hash, std::move(bytes));
    }
}

void BundleCache::ClearOtherCachedVersions(std::string_view bundleName, uint32_t version) {
    std::erase_if(Entries(), [&](const Entry& entry) {
        // With versions 3 and 4 and one hash entry held, a call with 4 leaves version 4 alone. A
        // call with 0 matches no stored version, so everything under the name goes.
        return entry.bundleName == bundleName && !(entry.version == version && !entry.hash.isValid());
    });
}

void BundleCache::ClearCache() {
    Entries().clear();
}

size_t BundleCache::EntryCount() {
    return Entries().size();
}

}  // namespace Engine
