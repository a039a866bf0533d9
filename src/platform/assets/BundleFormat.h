#pragma once
/// The bundle container, a file format of our own. Every number is little-endian.
///
///   offset  size  field
///   0       4     magic "TMAB"
///   4       4     format version, 1
///   8       4     entry count
///   12      4     bundle name length n
///   16      8     entry table size t, in bytes
///   24      8     blob area size b, in bytes
///   32      n     bundle name (UTF-8; the bundle's path in its tree, e.g. "ui/login_wnd.jpg")
///   32+n    t     entry table, one record per entry:
///                   1  kind (1 text, 2 bytes, 3 object template, 4 scene, 5 manifest)
///                   2  entry name length m (at least 1)
///                   m  entry name (UTF-8), unique within the bundle
///                   8  blob offset, from the start of the blob area
///                   8  blob size
///   32+n+t  b     blob area
///
/// The file is exactly 32 + n + t + b bytes long, the table is used up exactly by its records, and no two
/// blobs overlap. Templates and scenes are JSON object descriptions; a manifest is JSON listing the tree's
/// bundles in order with their MD5 hashes and direct dependencies:
///   {"bundles": [{"name": "a.jpg", "hash": "<32 hex digits>", "dependencies": ["b.jpg"]}, ...]}
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class BundleEntryKind : uint8_t { Text = 1, Bytes = 2, Template = 3, Scene = 4, Manifest = 5 };

/// Name of a kind as the packer's command line writes it ("text", "bytes", "template", "scene", "manifest").
const char* BundleEntryKindName(BundleEntryKind kind);
std::optional<BundleEntryKind> ParseBundleEntryKind(std::string_view name);

/// One entry as read from a bundle's table.
struct BundleEntry {
    BundleEntryKind kind = BundleEntryKind::Bytes;
    std::string name;
    uint64_t offset = 0;  // from the start of the blob area
    uint64_t size = 0;
};

/// A checked bundle table: every entry lies inside the blob area.
struct BundleLayout {
    std::string name;
    std::vector<BundleEntry> entries;
    uint64_t blobStart = 0;  // file offset of the blob area
};

/// Reads and checks the header and table; on any fault returns nothing and says why in `error`.
std::optional<BundleLayout> ReadBundleLayout(std::string_view file, std::string& error);

/// One entry to write.
struct BundleInput {
    BundleEntryKind kind = BundleEntryKind::Bytes;
    std::string name;
    std::string bytes;
};

/// The bytes of a bundle file with the entries in the given order.
std::string WriteBundle(std::string_view bundleName, const std::vector<BundleInput>& entries);

/// Name of the manifest entry inside a manifest bundle.
inline constexpr std::string_view ManifestEntryName = "AssetBundleManifest";

}  // namespace Engine
