#pragma once
/// Command line of the bundle packer:
///   bundle-pack --name NAME --output FILE KIND:ENTRY=PATH...
///       packs each file PATH as entry ENTRY of kind text, bytes, template or scene;
///   bundle-pack --manifest --name NAME --output FILE --root DIR BUNDLE[:DEP,DEP...]...
///       writes a manifest bundle listing each BUNDLE (its file is DIR/BUNDLE) with its MD5 and its
///       direct dependencies, in the order given.
#include <optional>
#include <string>
#include <vector>

#include "platform/assets/BundleFormat.h"

namespace BundlePack {

/// One file to pack, from a KIND:NAME=PATH argument.
struct PackEntry {
    Engine::BundleEntryKind kind;
    std::string name;
    std::string path;
};

/// One bundle a manifest lists, from a BUNDLE[:DEP,...] argument.
struct ManifestBundle {
    std::string bundle;
    std::vector<std::string> dependencies;
};

/// What one run of the packer is asked to do.
struct PackOptions {
    bool manifest = false;
    std::string name;
    std::string output;
    std::string root;
    std::vector<PackEntry> entries;
    std::vector<ManifestBundle> bundles;
};

/// Parses the arguments (without the program name); on a fault returns nothing and says why in `error`.
std::optional<PackOptions> ParsePackOptions(const std::vector<std::string>& arguments, std::string& error);

}  // namespace BundlePack
