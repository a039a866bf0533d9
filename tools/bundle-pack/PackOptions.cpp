/*
 * Turns the argument list into a PackOptions in two steps: the first loop takes the options and
 * sets the bare arguments aside, then those are read as manifest bundles or as entries. Keeping
 * them back lets --manifest stand anywhere on the command line, since it decides what a bare
 * argument means. The first fault ends the parse with nothing returned and its reason in `error`.
 */
#include "PackOptions.h"

#include <set>

namespace BundlePack {

namespace {
std::optional<PackEntry> ParseEntry(const std::string& text, std::string& error) {
    const size_t colon = text.find(':');
    // The search starts at the colon and stops at the first '=' after it, so a path may hold
    // further signs: text:a=b=c gives the name a and the path b=c.
    const size_t equals = text.find('=', colon == std::string::npos ? 0 : colon);
    if (colon == std::string::npos || equals == std::string::npos || equals == colon + 1 ||
        equals + 1 == text.size()) {
        error = "entry \"" + text + "\" is not KIND:NAME=PATH";
        return std::nullopt;
    }
    const auto kind = Engine::ParseBundleEntryKind(text.substr(0, colon));
    // A manifest entry is refused here because BuildManifest writes that kind itself.
    if (!kind || *kind == Engine::BundleEntryKind::Manifest) {
        error = "entry \"" + text + "\" has an unknown kind (text, bytes, template or scene)";
        return std::nullopt;
    }
    const std::string name = text.substr(colon + 1, equals - colon - 1);
    if (name.size() > 0xffff) {
        error = "entry name longer than 65535 bytes";
        return std::nullopt;
    }
    return PackEntry{*kind, name, text.substr(equals + 1)};
}

ManifestBundle ParseManifestBundle(const std::string& text) {
    ManifestBundle listed;
    const size_t colon = text.find(':');
    // Without a colon the count is npos, so the whole text becomes the bundle name and the
    // dependency list stays empty.
    listed.bundle = text.substr(0, colon);
    if (colon != std::string::npos) {
        std::string rest = text.substr(colon + 1);
        size_t start = 0;
        while (start <= rest.size()) {
            const size_t comma = rest.find(',', start);
            // For the last part comma is npos, and the oversized count makes substr take what
            // remains. Empty parts are dropped, so a,,b gives a and b, and a trailing comma adds
            // nothing.
            const std::string dependency = rest.substr(start, comma - start);
            if (!dependency.empty()) {
                listed.dependencies.push_back(dependency);
            }
            if (comma == std::string::npos) {
                break;
            }
            start = comma + 1;
        }
    }
    return listed;
}
}  // namespace

std::optional<PackOptions> ParsePackOptions(const std::vector<std::string>& arguments, std::string& error) {
    PackOptions options;
    std::vector<std::string> items;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--manifest") {
            options.manifest = true;
        } else if (argument == "--name" || argument == "--output" || argument == "--root") {
            if (i + 1 >= arguments.size()) {
                error = argument + " needs a value";
                return std::nullopt;
            }
            std::string& target = argument == "--name"
                                      ? options.name
                                      : (argument == "--output" ? options.output : options.root);
            // The value is taken as it stands, even when it begins with "--", and a repeated
            // option overwrites the earlier value.
            target = arguments[++i];
        } else if (argument.rfind("--", 0) == 0) {
            error = "unknown option " + argument;
            return std::nullopt;
        } else {
            items.push_back(argument);
        }
    }
    if (options.name.empty() || options.output.empty()) {
        error = "--name and --output are required";
        return std::nullopt;
    }
    if (options.manifest) {
        if (options.root.empty()) {
            error = "--manifest needs --root";
            return std::nullopt;
        }
        std::set<std::string> listed;
        for (const auto& item : items) {
            options.bundles.push_back(ParseManifestBundle(item));
            const std::string& bundle = options.bundles.back().bundle;
            if (bundle.empty()) {
                error = "manifest bundle \"" + item + "\" has no name";
                return std::nullopt;
            }
            if (!listed.insert(bundle).second) {
                error = "manifest bundle \"" + bundle + "\" listed twice";
                return std::nullopt;
            }
        }
        return options;
    }
    for (const auto& item : items) {
        auto entry = ParseEntry(item, error);
        if (!entry) {
            return std::nullopt;
        }
        // Repeated entry names pass here; BuildEntries refuses them.
        options.entries.push_back(std::move(*entry));
    }
    return options;
}

}  // namespace BundlePack
