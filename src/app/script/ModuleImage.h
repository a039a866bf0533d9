#pragma once
/// Reads the hot-update module image: three bundle pieces, each taken from the persistent folder when an
/// updated copy is there and matches the local file list, else from the package, joined in a fixed order.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Script {

/// The pieces of the module image in join order.
inline constexpr std::array<std::string_view, 3> ModulePieceNames{"item_icon12", "dialgo", "charskin"};

/// What reading one bundle gave: whether the bundle loaded, and the bytes of the asked text asset.
struct BundleText {
    bool bundleLoaded = false;
    std::optional<std::string> text;
};

/// Reads the text asset `assetName` of the bundle file at `path`. The default reads engine bundles.
using BundleTextReader = std::function<BundleText(const std::string& path, const std::string& assetName)>;

/// Reads a text asset from an engine bundle file; the bundle stays loaded for the rest of the process.
BundleText ReadEngineBundle(const std::string& path, const std::string& assetName);

/// The log wording of each host.
enum class HostLogStyle { Interpreter, Native };

class ModuleImage {
public:
    /// Installs the bundle reader (tests); an empty one restores the engine's.
    static void SetBundleReader(BundleTextReader reader);

    /// The persistent data path trimmed of surrounding blanks and ending in '/'.
    static std::string PersistentBase();
    /// "<platform>/codeconfig/ui/animations/" for the running platform, or nothing where pieces have none.
    static std::optional<std::string> PieceFolder();
    /// Path of the packaged copy of a piece on the running platform.
    static std::string PackagedPath(std::string_view piece);
    /// Name of a piece in the local file list: relative to the persistent platform folder.
    static std::string FileListName(std::string_view piece);

    /// True when the updated copy at `path` has exactly the size and MD5 that "local_filelist.json" in the
    /// persistent folder records for the piece; otherwise logs why at error level.
    static bool IsUpdatedCopyTrusted(std::string_view piece, const std::string& path);

    /// Reads and joins the three pieces; nothing when the platform has no pieces or any piece cannot be
    /// read (every piece is still tried and logged). The updated copies in the persistent folder are taken
    /// together: when one of them is refused or unreadable, every piece comes from the package.
    static std::optional<std::string> Load(HostLogStyle style);

private:
    /// Reads and joins the pieces, each from its updated path when one is given, else from the package.
    static std::optional<std::string> JoinPieces(
        HostLogStyle style, const std::array<std::optional<std::string>, ModulePieceNames.size()>& updated);
};

}  // namespace Script
